#!/usr/bin/env bash
# Esc closes MainWindow only while MainWindow or one of its controls has the
# focus; the demonstration's control window ignores it.
source "$(dirname "$0")/session.sh"
desk_session_start

desk_case "Esc in the control window leaves the game running"
desk_game_start
desk_start_solution 1
control=$(desk_control_window)
desk_wait "the first clearing of the demonstration" desk_title_is_equation
desk_click_control_button "$control" 1 # 暂停演示
desk_wait "the control window to have the focus" desk_has_focus "$control"
xdotool key Escape
# Stopping settles the game so far: the settlement's box can only come from
# a game that lived through the Esc before it.
desk_click_control_button "$control" 0 # 终止演示
desk_wait "the settlement's message box" desk_message_box
desk_game_running || desk_fail "the game ended on Esc in the control window"
desk_game_stop

desk_case "Esc in MainWindow ends the game"
desk_game_start
desk_click_tile 45
xdotool key Escape
desk_wait "the game to end" desk_game_exited
GAME_PID=

desk_log "passed"
