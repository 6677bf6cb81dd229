#!/usr/bin/env bash
# The title bars: fixed-size windows offer no maximise box, only MainWindow a
# minimise box; minimising is never passed from the control window to
# MainWindow; the titles the game leaves empty are empty, not the program's
# name.
source "$(dirname "$0")/session.sh"
desk_session_start

# Motif hints: functions 16 maximise, 8 minimise; decorations 64 maximise,
# 32 minimise.
offers_no_maximise() {
    local functions decorations
    functions=$(desk_motif_field "$1" 1) && decorations=$(desk_motif_field "$1" 2) || return 1
    ((!(functions & 16) && !(decorations & 64))) && ! desk_allows "$1" MAXIMIZE_HORZ
}

offers_no_minimise() {
    local functions decorations
    functions=$(desk_motif_field "$1" 1) && decorations=$(desk_motif_field "$1" 2) || return 1
    ((!(functions & 8) && !(decorations & 32))) && ! desk_allows "$1" MINIMIZE
}

# Minimising is asked for; for a while MainWindow must stay as it is.
check_main_stays_normal() {
    local deadline=$((SECONDS + 2))
    while ((SECONDS < deadline)); do
        desk_is_normal "$GAME_WIN" || desk_fail "MainWindow was minimised with the control window"
        sleep "$DESK_POLL"
    done
}

desk_case "the rules of a first run: MainWindow untitled while they are open, the box untitled"
DESK_NO_MARK=1 desk_game_start
desk_wait "the rules box" desk_message_box
box=$(desk_message_box)
desk_wait "MainWindow" desk_main_window
main=$(desk_main_window)
desk_title_is_empty "$main" || desk_fail "MainWindow is titled '$(desk_title "$main")' while the rules are open"
desk_title_is_empty "$box" || desk_fail "the rules box is titled '$(desk_title "$box")'"
desk_game_stop

desk_case "MainWindow: minimise and close, no maximise"
desk_game_start
offers_no_maximise "$GAME_WIN" || desk_fail "MainWindow offers maximise: $(desk_allowed_actions "$GAME_WIN")"
desk_allows "$GAME_WIN" MINIMIZE || desk_fail "MainWindow offers no minimise"

desk_case "the control window: a close box only, untitled; minimising it leaves MainWindow"
desk_start_solution 1
control=$(desk_control_window)
desk_wait "the first clearing of the demonstration" desk_title_is_equation
desk_click_control_button "$control" 1 # 暂停演示
desk_title_is_empty "$control" || desk_fail "the control window is titled '$(desk_title "$control")'"
offers_no_maximise "$control" || desk_fail "the control window offers maximise: $(desk_allowed_actions "$control")"
offers_no_minimise "$control" || desk_fail "the control window offers minimise: $(desk_allowed_actions "$control")"
desk_allows "$control" CLOSE || desk_fail "the control window has no close box"
desk_title_bar_bare "$control" || desk_fail "the control window's title bar shows more than its close box"
xdotool windowminimize "$control"
check_main_stays_normal

desk_case "a message box: a close box only, untitled, and it takes the keyboard"
desk_click_control_button "$control" 0 # 终止演示: the settlement's box
desk_wait "the settlement's message box" desk_message_box
box=$(desk_message_box)
desk_title_is_empty "$box" || desk_fail "the message box is titled '$(desk_title "$box")'"
offers_no_maximise "$box" || desk_fail "the message box offers maximise: $(desk_allowed_actions "$box")"
offers_no_minimise "$box" || desk_fail "the message box offers minimise: $(desk_allowed_actions "$box")"
desk_title_bar_bare "$box" || desk_fail "the message box's title bar shows more than its close box"
desk_wait "the message box to have the focus" desk_has_focus "$box"
xdotool key Return
desk_wait "the message box to close" desk_is_unmapped "$box"

desk_log "passed"
