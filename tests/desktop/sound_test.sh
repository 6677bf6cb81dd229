#!/usr/bin/env bash
# What the player hears, captured from the null sink's monitor: starting a clip
# never cuts one that sounds, overlapping clips never clip, the sound comes
# back after the sound server restarts, and a game without a sound server
# prints nothing.
source "$(dirname "$0")/session.sh"
desk_session_start

[[ -n ${CAPTURE_CHECK:-} && -x $CAPTURE_CHECK ]] || desk_fail "CAPTURE_CHECK does not name the capture reader"
[[ -n ${KALVENOR_SOUNDS:-} && -f $KALVENOR_SOUNDS/clear.wav ]] || desk_fail "KALVENOR_SOUNDS does not hold the clips"

CAPTURE="$DESK_WORK/capture.raw"
CAPTURE_PID=
BYTES_PER_SECOND=$((44100 * 2))

capture_start() {
    : >"$CAPTURE"
    parec -d probe.monitor --latency-msec=10 --format=s16le --rate=44100 --channels=1 --raw >"$CAPTURE" &
    CAPTURE_PID=$!
    desk_track "$CAPTURE_PID"
    # The monitor delivers silence from the start: the capture runs once bytes come.
    desk_wait "the capture to run" test -s "$CAPTURE"
}

capture_stop() {
    desk_stop_pid "$CAPTURE_PID"
    CAPTURE_PID=
}

capture_bytes() {
    stat -c %s "$CAPTURE"
}

capture_longer_than() {
    (($(capture_bytes) > $1))
}

# Tiles 31..40, then 50..42: 19 tiles in a row, their centres found ahead,
# so that the sweep itself is one quick xdotool call.
SWEEP_POINTS=()
plan_sweep() {
    local n x y
    SWEEP_POINTS=()
    for n in 31 32 33 34 35 36 37 38 39 40 50 49 48 47 46 45 44 43 42; do
        read -r x y < <(desk_tile_point "$n")
        SWEEP_POINTS+=("$x $y")
    done
}

# A motion event at each centre, $1 seconds between two.
sweep_nineteen_tiles() {
    local gap=$1 point moves=()
    for point in "${SWEEP_POINTS[@]}"; do
        moves+=(mousemove $point sleep "$gap")
    done
    xdotool "${moves[@]}"
}

desk_case "a 19-tile sweep right after a clearing leaves the chime whole, and nothing clips"
desk_game_start
plan_sweep
capture_start
desk_click_tile 1
desk_click_tile 91 # 1 + 91 = 92: tile 92 is flashed, then the chime sounds
desk_wait "the clearing's equation in the title" desk_title_is_equation
desk_wait "the chime, once the flash gives the title back" desk_has_title "$GAME_WIN" "$DESK_PROGRAM_TITLE"
sweep_nineteen_tiles 0.024
# The chime (1.7 s) and the last hover tick are over well within 2.5 s.
done_at=$(($(capture_bytes) + BYTES_PER_SECOND * 5 / 2))
desk_wait "2.5 s more of capture" capture_longer_than "$done_at"
capture_stop
"$CAPTURE_CHECK" whole "$CAPTURE" "$KALVENOR_SOUNDS/clear.wav" >&2 || desk_fail "the chime was cut or changed"
"$CAPTURE_CHECK" unclipped "$CAPTURE" >&2 || desk_fail "the sum clipped"

desk_case "two quick refusals and three hover ticks together do not clip"
capture_start
desk_click_tile 2
desk_click_tile 13 # neither row nor column: refused
desk_click_tile 4
desk_click_tile 15 # refused again while the first refusal sounds
sweep_nineteen_tiles 0.005
done_at=$(($(capture_bytes) + BYTES_PER_SECOND * 3 / 2))
desk_wait "1.5 s more of capture" capture_longer_than "$done_at"
capture_stop
"$CAPTURE_CHECK" sounding "$CAPTURE" >&2 || desk_fail "nothing was heard"
"$CAPTURE_CHECK" unclipped "$CAPTURE" >&2 || desk_fail "the sum clipped"

# Moves onto the other of two tiles (a hover tick), then listens.
HOVER_TILE=45
hover_and_listen() {
    HOVER_TILE=$((HOVER_TILE == 45 ? 46 : 45))
    desk_move_to_tile "$HOVER_TILE"
    sleep 0.3
    "$CAPTURE_CHECK" sounding "$CAPTURE" >/dev/null
}

desk_case "the sound comes back after the sound server restarts"
capture_start
desk_wait "a hover tick to be heard" hover_and_listen
capture_stop
desk_stop_pid "$PULSE_PID"
desk_start_pulseaudio
capture_start
desk_wait "a hover tick to be heard from the new sound server" hover_and_listen
capture_stop
desk_game_stop

desk_case "without a sound server the game prints nothing"
desk_stop_pid "$PULSE_PID"
PULSE_PID=
desk_game_start
for tile in 11 12 13 14; do
    desk_move_to_tile "$tile"
done
desk_click_tile 15
# The sound thread gets ready 0.3 s after the window shows and then tries
# each clip; a second is ample for its complaints to reach the terminal.
sleep 1.5
desk_game_running || desk_fail "the game ended without a sound server"
[[ ! -s $DESK_WORK/game.out ]] || desk_fail "the game printed: $(head -c 300 "$DESK_WORK/game.out")"
desk_game_stop

desk_log "passed"
