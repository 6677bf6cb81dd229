#!/usr/bin/env bash
# On a small screen the demonstration's control window, whose place under
# MainWindow runs past the screen's bottom, stands whole inside the work
# area: moved up only as far as needed, still centred under MainWindow;
# with a panel along the bottom edge it stands above the panel.
DESK_SCREEN_W=800
DESK_SCREEN_H=600
source "$(dirname "$0")/session.sh"
desk_session_start

# Starts a demonstration and checks that the control window's frame stands
# centred under MainWindow with its bottom edge on the work area's bottom.
check_control_window_ends_at() {
    local bottom=$1
    desk_start_solution 1
    local control
    control=$(desk_control_window)
    desk_wait "the control window framed" desk_is_framed "$control"
    local x y w h cx cy cw ch
    read -r x y w h < <(desk_outer_rect "$GAME_WIN")
    read -r cx cy cw ch < <(desk_outer_rect "$control")
    ((y + h + ch > bottom)) ||
        desk_fail "MainWindow (frame $x,$y $w x $h) leaves room under it: nothing to show"
    [[ "$cx $((cy + ch))" == "$((x + (w - cw) / 2)) $bottom" ]] ||
        desk_fail "the control window's frame spans x $cx, y $cy to $((cy + ch)); expected x $((x + (w - cw) / 2)), bottom $bottom"
}

desk_case "the control window stands whole on an 800 x 600 screen"
desk_game_start
check_control_window_ends_at "$DESK_SCREEN_H"
desk_game_stop

desk_case "with a 40-pixel panel along the bottom, the control window stands above it"
desk_bottom_panel 40
desk_game_start
check_control_window_ends_at "$((DESK_SCREEN_H - 40))"

desk_log "passed"
