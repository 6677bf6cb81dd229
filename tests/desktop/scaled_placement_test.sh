#!/usr/bin/env bash
# At a scale factor of 2 the game's pixels are two of the screen's: MainWindow
# stands where the centring formula puts its frame, and the demonstration's
# control window directly under it, counted in the game's pixels. A pixel of
# the game spans two of the screen, so a place may differ from the formula
# worked in the screen's own pixels by one.
DESK_SCREEN_W=2560
DESK_SCREEN_H=1600
source "$(dirname "$0")/session.sh"
desk_session_start

SCALE=2

# Whether $1 and $2 differ by at most one pixel.
near() {
    (($1 - $2 <= 1 && $2 - $1 <= 1))
}

desk_case "MainWindow's frame stands at the centred place"
DESK_GAME_ENV=(QT_SCALE_FACTOR=$SCALE)
desk_game_start
read -r x y w h < <(desk_outer_rect "$GAME_WIN")
read -r _ _ client_w client_h < <(desk_client_rect "$GAME_WIN")
[[ "$client_w $client_h" == "$((564 * SCALE)) $((500 * SCALE))" ]] ||
    desk_fail "the client area is $client_w x $client_h, not 564 x 500 game pixels"
expected_x=$(((DESK_SCREEN_W - w) / 2))
expected_y=$(((DESK_SCREEN_H - h - 30 * SCALE) / 2))
near "$x" "$expected_x" && near "$y" "$expected_y" ||
    desk_fail "MainWindow's frame stands at $x,$y (outer $w x $h), the formula gives $expected_x,$expected_y"

desk_case "the control window stands directly under MainWindow, centred"
desk_start_solution 1
control=$(desk_control_window)
desk_wait "the control window framed" desk_is_framed "$control"
read -r cx cy cw ch < <(desk_outer_rect "$control")
near "$cx" "$((x + (w - cw) / 2))" && near "$cy" "$((y + h))" ||
    desk_fail "the control window's frame stands at $cx,$cy (outer width $cw), expected $((x + (w - cw) / 2)),$((y + h)) under MainWindow at $x,$y ($w x $h)"

desk_log "passed"
