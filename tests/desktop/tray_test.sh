#!/usr/bin/env bash
# The notification-area icon: a click toggles MainWindow, a double click
# toggles twice, a minimised window comes back, a window shown again stands
# above another program's window that covered it (without staying on top),
# and the icon comes when the notification area starts after the game.
DESK_NO_TRAY=1
source "$(dirname "$0")/session.sh"
desk_session_start

desk_case "the icon comes with a notification area started after the game"
desk_game_start
desk_start_trayer
desk_wait "the game's icon in the notification area" desk_tray_icon

desk_case "a click hides MainWindow, the next shows the same window again"
desk_click_tray 1
desk_wait "MainWindow to hide" desk_is_unmapped "$GAME_WIN"
desk_click_tray 1
desk_wait "MainWindow to show" desk_is_normal "$GAME_WIN"

desk_case "a double click toggles twice"
desk_spy_start double "$GAME_WIN" WM_STATE
desk_click_tray --repeat 2 --delay 80 1
desk_wait "MainWindow to hide for the first click" desk_spy_saw double "WM_STATE:  not found"
desk_wait "MainWindow to show again for the second" desk_is_normal "$GAME_WIN"

desk_case "a minimised MainWindow comes back with one click"
xdotool windowminimize --sync "$GAME_WIN"
desk_wait "MainWindow to be minimised" desk_is_iconic "$GAME_WIN"
desk_click_tray 1
desk_wait "MainWindow to come back" desk_is_normal "$GAME_WIN"

desk_case "shown again, a covered MainWindow stands above the window that covered it, not on top"
desk_other_window kalvenor-cover 900x700+0+0
xdotool windowactivate --sync "$OTHER_WIN"
desk_wait "the other window to be active" desk_has_focus "$OTHER_WIN"
desk_wait "the other window above MainWindow" desk_stacked_above "$OTHER_WIN" "$GAME_WIN"
desk_click_tray 1
desk_wait "MainWindow to hide" desk_is_unmapped "$GAME_WIN"
desk_click_tray 1
desk_wait "MainWindow to show" desk_is_normal "$GAME_WIN"
DESK_TIMEOUT=5 desk_wait "MainWindow above the other window" desk_stacked_above "$GAME_WIN" "$OTHER_WIN"
desk_lacks_state "$GAME_WIN" _NET_WM_STATE_ABOVE || desk_fail "MainWindow was left on top"
# Not on top: the other window can come over it again.
xdotool windowactivate --sync "$OTHER_WIN"
desk_wait "the other window above MainWindow again" desk_stacked_above "$OTHER_WIN" "$GAME_WIN"

desk_log "passed"
