#!/usr/bin/env bash
# 保持最前 sets and clears the stay-on-top state on the window that is
# there: same X window, same place, the focus left where it was.
source "$(dirname "$0")/session.sh"
desk_session_start

check_same_window() {
    [[ $(desk_window_titled "$DESK_PROGRAM_TITLE") == "$GAME_WIN" ]] ||
        desk_fail "MainWindow is another X window now (was $GAME_WIN)"
    [[ $(desk_client_rect "$GAME_WIN") == "$1" ]] ||
        desk_fail "MainWindow moved: $(desk_client_rect "$GAME_WIN"), was $1"
    desk_wait "MainWindow to keep the focus" desk_has_focus "$GAME_WIN"
}

desk_case "on and off again on the same window"
desk_game_start
place=$(desk_client_rect "$GAME_WIN")
desk_menu 45 "${DESK_MENU_KEEP_ON_TOP[@]}"
desk_wait "MainWindow to stay on top" desk_has_state "$GAME_WIN" _NET_WM_STATE_ABOVE
check_same_window "$place"
desk_menu 45 "${DESK_MENU_KEEP_ON_TOP[@]}"
desk_wait "MainWindow to stay on top no more" desk_lacks_state "$GAME_WIN" _NET_WM_STATE_ABOVE
check_same_window "$place"

desk_case "hidden and shown from the icon, it is the same window, still on top"
desk_menu 45 "${DESK_MENU_KEEP_ON_TOP[@]}"
desk_wait "MainWindow to stay on top" desk_has_state "$GAME_WIN" _NET_WM_STATE_ABOVE
desk_click_tray 1
desk_wait "MainWindow to hide" desk_is_unmapped "$GAME_WIN"
desk_click_tray 1
desk_wait "the same MainWindow to show" desk_is_normal "$GAME_WIN"
desk_wait "MainWindow to stay on top" desk_has_state "$GAME_WIN" _NET_WM_STATE_ABOVE
desk_menu 45 "${DESK_MENU_KEEP_ON_TOP[@]}"
desk_wait "MainWindow to stay on top no more" desk_lacks_state "$GAME_WIN" _NET_WM_STATE_ABOVE

desk_case "a paused demonstration's control window stays with MainWindow"
desk_start_solution 1
control=$(desk_control_window)
desk_wait "the first clearing of the demonstration" desk_title_is_equation
desk_click_control_button "$control" 1 # 暂停演示
# The tiles ignore right clicks while a move runs; the icon's menu does not.
desk_menu tray "${DESK_MENU_KEEP_ON_TOP[@]}"
desk_wait "MainWindow to stay on top" desk_has_state "$GAME_WIN" _NET_WM_STATE_ABOVE
transient=$(xprop -id "$control" -notype WM_TRANSIENT_FOR | sed -n 's/.*# //p')
[[ $((transient)) == "$GAME_WIN" ]] || desk_fail "the control window belongs to $transient, not MainWindow $GAME_WIN"

desk_log "passed"
