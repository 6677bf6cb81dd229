#!/usr/bin/env bash
# The clipboard held by another program. An owner that never answers must not
# freeze the game: while Ctrl+B waits for it the window answers the window
# manager's pings and the board plays on, and after a bounded wait the
# clipboard reads as empty: a notice says it holds no steps, and the game on
# the board stays as it was. A long text from another program arrives whole,
# with a bounded peak of memory.
source "$(dirname "$0")/session.sh"
desk_session_start
for tool in CLIPBOARD_OWNER CLIPBOARD_OWNER_TEST WM_PING; do
    [[ -x ${!tool:-} ]] || desk_fail "$tool does not name the tool"
done

desk_case "the toolkit: a silent owner reads as no text, a 20 MiB line arrives whole"
if ! QT_QPA_PLATFORM=xcb "$CLIPBOARD_OWNER_TEST" >"$DESK_WORK/owner_test.out" 2>&1; then
    sed 's/^/    /' "$DESK_WORK/owner_test.out" >&2
    desk_fail "clipboard_owner_test failed"
fi
grep '^QINFO' "$DESK_WORK/owner_test.out" >&2 || true

desk_case "Ctrl+B with a silent owner: the window answers pings, the game stays"
"$CLIPBOARD_OWNER" --silent >"$DESK_WORK/owner.out" 2>&1 &
desk_track $!
desk_wait "the silent owner to take the clipboard" grep -q ready "$DESK_WORK/owner.out"
desk_game_start
read -r x y _ _ < <(desk_client_rect "$GAME_WIN")
# A game under way: 01 and 91 change places and 92 goes.
desk_click_tile 1
desk_click_tile 91
desk_wait "the clearing of 01 + 91" desk_title_is_equation
sleep 2 # the clearing's flash
desk_move_to $((x + 532)) $((y + 250)) # the step box
xdotool click 1 key ctrl+b
# A ping every 50 ms for 4 s, each awaited: a frozen window shows as one long
# unanswered ping (Qt's own reading froze it for 15 s).
"$WM_PING" "$GAME_WIN" 4 50 >"$DESK_WORK/ping.out" 2>&1 || true
read -r _ pings _ answered _ longest _ < <(tail -n1 "$DESK_WORK/ping.out")
desk_log "$pings pings, $answered answered, longest unanswered $longest ms"
((pings > 20 && answered == pings)) || desk_fail "pings went unanswered: $(tail -n1 "$DESK_WORK/ping.out")"
((longest < 500)) || desk_fail "the window did not answer for $longest ms while Ctrl+B waited"
# The wait has ended by now: nothing was read, so a notice says the clipboard
# holds no steps, and the game plays on where it was: 91 stands in 01's cell.
desk_game_running || desk_fail "the game ended"
desk_wait "the notice that the clipboard holds no steps" desk_message_box
box=$(desk_message_box)
xdotool windowactivate --sync "$box" key Return 2>/dev/null || true
desk_wait "the notice to close" eval '! desk_message_box >/dev/null'
desk_click_tile 1
desk_click_tile 2
desk_wait "the clearing of 91 + 02 on the same board" eval '[[ $(desk_title "$GAME_WIN") == "91 + 02 = 93"* ]]'

desk_case "a second Ctrl+B after the first wait: the same bounded wait"
desk_move_to $((x + 532)) $((y + 250))
start=$(date +%s%N)
xdotool click 1 key ctrl+b
"$WM_PING" "$GAME_WIN" 3 50 >"$DESK_WORK/ping2.out" 2>&1 || true
read -r _ pings _ answered _ longest _ < <(tail -n1 "$DESK_WORK/ping2.out")
((answered == pings && longest < 500)) || desk_fail "second wait froze: $(tail -n1 "$DESK_WORK/ping2.out")"
desk_game_running || desk_fail "the game ended"
desk_wait "the notice that the clipboard holds no steps" desk_message_box
box=$(desk_message_box)
xdotool windowactivate --sync "$box" key Return 2>/dev/null || true
desk_wait "the notice to close" eval '! desk_message_box >/dev/null'
desk_log "passed in $((($(date +%s%N) - start) / 1000000)) ms"

desk_case "Ctrl+B with a 20 MiB line: the window answers all along and the prompt comes"
# Every stage answers pings: the transfer (its pieces run to megabytes), the
# conversion, and the reading of the line. One read of a 16 MiB piece, and a
# copy of the whole line for a prompt that quotes 40 characters of it, each
# held the window for most of a second.
{
    printf '1,'
    head -c $((20 * 1024 * 1024)) /dev/zero | tr '\0' '9'
} >"$DESK_WORK/long_line.txt"
"$CLIPBOARD_OWNER" --text "$DESK_WORK/long_line.txt" >"$DESK_WORK/long_owner.out" 2>&1 &
desk_track $!
desk_wait "the owner of the long line to take the clipboard" grep -q ready "$DESK_WORK/long_owner.out"
desk_move_to $((x + 532)) $((y + 250))
xdotool click 1
"$WM_PING" "$GAME_WIN" 8 50 >"$DESK_WORK/ping3.out" 2>&1 &
pinger=$!
sleep 0.3
start=$(date +%s%N)
xdotool key ctrl+b
desk_wait "the out-of-range prompt" desk_message_box
shown_ms=$((($(date +%s%N) - start) / 1000000))
wait "$pinger" || true
read -r _ pings _ answered _ longest _ < <(tail -n1 "$DESK_WORK/ping3.out")
desk_log "prompt after $shown_ms ms; $pings pings, $answered answered, longest unanswered $longest ms"
((answered == pings && longest < 400)) || desk_fail "the window froze reading the long line: $(tail -n1 "$DESK_WORK/ping3.out")"
((shown_ms < 8000)) || desk_fail "the prompt took $shown_ms ms"
box=$(desk_message_box)
xdotool windowactivate --sync "$box" key Return 2>/dev/null || true
desk_game_running || desk_fail "the game ended"
desk_game_stop
desk_log "passed"
