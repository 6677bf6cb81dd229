#!/usr/bin/env bash
# Runs a program on weston's headless backend with Qt's Wayland plugin, in a
# private runtime folder, and checks that it writes nothing to the terminal.
#
# Usage: run_under_weston.sh test PROGRAM [ARGS...]
#          runs PROGRAM to its end; passes when it exits 0 and its standard
#          error stays empty.
#        run_under_weston.sh game PROGRAM
#          starts the game (the first-run mark present) and waits until its
#          main window is mapped: a toplevel titled with the program's title
#          and a buffer committed to it, as the client's own protocol log
#          (WAYLAND_DEBUG) tells. Passes when that happens and nothing but
#          protocol lines reached the standard error.
#
# Needs weston and qt6-wayland.

set -euo pipefail

MODE=$1
shift
SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
GAME_TITLE="Kalvenor 2.1 - 数字角力游戏"
TIMEOUT_SECONDS=30

WORK=$(mktemp -d)
WESTON_PID=
PROGRAM_PID=

fail() {
    echo "run_under_weston.sh: $*" >&2
    exit 1
}

stop_pid() {
    [[ -n $1 ]] || return 0
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

clean_up() {
    stop_pid "$PROGRAM_PID"
    stop_pid "$WESTON_PID"
    rm -rf "$WORK"
}
trap clean_up EXIT

start_weston() {
    export XDG_RUNTIME_DIR=$WORK/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    weston --backend=headless-backend.so --socket=wayland-kalvenor --idle-time=0 \
        --width=1024 --height=768 >"$WORK/weston.log" 2>&1 &
    WESTON_PID=$!
    for _ in $(seq 200); do
        [[ -S $XDG_RUNTIME_DIR/wayland-kalvenor ]] && break
        kill -0 "$WESTON_PID" 2>/dev/null || fail "weston did not start: $(tail -n 20 "$WORK/weston.log")"
        sleep 0.05
    done
    [[ -S $XDG_RUNTIME_DIR/wayland-kalvenor ]] || fail "weston made no socket"
    export WAYLAND_DISPLAY=wayland-kalvenor QT_QPA_PLATFORM=wayland
    unset DISPLAY
}

run_test() {
    local status=0
    timeout "$TIMEOUT_SECONDS" "$@" 2>"$WORK/stderr" || status=$?
    [[ ! -s $WORK/stderr ]] || fail "the program wrote to the standard error:"$'\n'"$(head -c 2000 "$WORK/stderr")"
    [[ $status -eq 0 ]] || fail "the program ended with status $status"
}

# The protocol log's lines start with a time stamp in brackets.
terminal_lines() {
    grep -v '^\[ *[0-9]*\.[0-9]*\] ' "$WORK/stderr" || true
}

run_game() {
    mkdir -p "$WORK/config/Brisquel"
    printf '[General]\n%%U7B2C%%U4E00%%U6B21%%U542F%%U52A8=假\n' >"$WORK/config/Brisquel/Kalvenor.ini"
    XDG_CONFIG_HOME=$WORK/config WAYLAND_DEBUG=client "$1" 2>"$WORK/stderr" >"$WORK/stdout" &
    PROGRAM_PID=$!
    local toplevel=
    for _ in $(seq $((TIMEOUT_SECONDS * 20))); do
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the game ended early: $(terminal_lines | head -n 20)"
        toplevel=$(grep -o "xdg_toplevel@[0-9]*\.set_title(\"$GAME_TITLE\")" "$WORK/stderr" | head -n1 || true)
        if [[ -n $toplevel ]] && grep -q 'attach(wl_buffer@' "$WORK/stderr" \
            && grep -q 'xdg_surface@[0-9]*\.ack_configure' "$WORK/stderr"; then
            break
        fi
        toplevel=
        sleep 0.05
    done
    [[ -n $toplevel ]] || fail "the game mapped no window titled $GAME_TITLE within ${TIMEOUT_SECONDS}s"
    # A moment of running after the first frame.
    sleep 0.5
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the game ended after mapping its window"
    local said
    said=$(terminal_lines; cat "$WORK/stdout")
    [[ -z $said ]] || fail "the game wrote to the terminal:"$'\n'"$(head -c 2000 <<<"$said")"
    echo "run_under_weston.sh: the game mapped its window ${toplevel%%.*} on weston, silently"
}

start_weston
case $MODE in
    test) run_test "$@" ;;
    game) run_game "$1" ;;
    *) fail "unknown mode $MODE" ;;
esac
