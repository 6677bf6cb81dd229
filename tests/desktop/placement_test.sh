#!/usr/bin/env bash
# Windows are placed by their outer size, frame included, as the window
# manager reports it, from MainWindow's first show on.
source "$(dirname "$0")/session.sh"
desk_session_start

# The centring formula: 15 pixels above the screen's exact centre.
centred_place() {
    local w=$1 h=$2
    echo "$(((DESK_SCREEN_W - w) / 2)) $(((DESK_SCREEN_H - h - 30) / 2))"
}

desk_case "MainWindow's first place is the centred place of its outer size"
desk_game_start
read -r x y w h < <(desk_outer_rect "$GAME_WIN")
[[ "$x $y" == "$(centred_place "$w" "$h")" ]] ||
    desk_fail "MainWindow's frame stands at $x,$y (outer $w x $h), the formula gives $(centred_place "$w" "$h")"
first_place=$(desk_client_rect "$GAME_WIN")

desk_case "after a clearing, a demonstration's control window stands under MainWindow, centred by its outer width"
desk_click_tile 1
desk_click_tile 91
desk_wait "the clearing's equation in the title" desk_title_is_equation
desk_wait "the title back after the clearing" desk_has_title "$GAME_WIN" "$DESK_PROGRAM_TITLE"
desk_start_solution 1
control=$(desk_control_window)
desk_wait "the control window framed" desk_is_framed "$control"
[[ $(desk_client_rect "$GAME_WIN") == "$first_place" ]] ||
    desk_fail "the rebuild moved MainWindow: $(desk_client_rect "$GAME_WIN"), first at $first_place"
read -r x y w h < <(desk_outer_rect "$GAME_WIN")
read -r cx cy cw ch < <(desk_outer_rect "$control")
expected="$((x + (w - cw) / 2)) $((y + h))"
[[ "$cx $cy" == "$expected" ]] ||
    desk_fail "the control window's frame stands at $cx,$cy (outer width $cw), expected $expected under MainWindow at $x,$y ($w x $h)"
read -r _ board_top _ board_height < <(desk_client_rect "$GAME_WIN")
((cy >= board_top + board_height)) ||
    desk_fail "the control window (top $cy) covers the last tile row (the board ends at $((board_top + board_height)))"

desk_log "passed"
