#!/bin/bash
# Without a reachable display the game says in one line that it needs a
# graphical session and ends with status 1: no abort, no core dump. With a
# platform that needs no display server it starts as usual.
# Usage: no_display_test.sh path/to/kalvenor
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c 0
failures=0

# Runs the game with a clean display environment plus the given settings and
# expects the one-line refusal.
expect_refusal() {
    local name=$1
    shift
    local status
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" "$@" \
        timeout -s KILL 20 "$game" >"$work/out" 2>"$work/err"
    status=$?
    local lines
    lines=$(wc -l <"$work/err")
    if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -q 'needs a graphical session' "$work/err" \
        || [ -s "$work/out" ]; then
        echo "FAIL $name: status $status, $lines line(s) on stderr:"
        head -c 2000 "$work/err"
        failures=$((failures + 1))
    else
        echo "ok   $name: $(cat "$work/err")"
    fi
}

# A display number no X server holds now (no socket, no lock file).
free_display() {
    local n=$1
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do
        n=$((n + 1))
    done
    echo ":$n"
}

mkdir -p -m 700 "$work/runtime"
expect_refusal "no DISPLAY"
expect_refusal "DISPLAY naming no server" DISPLAY="$(free_display 97)"
expect_refusal "DISPLAY that is no display name" DISPLAY=garbage
expect_refusal "xcb asked for, no DISPLAY" QT_QPA_PLATFORM=xcb
expect_refusal "Wayland then xcb, neither there" QT_QPA_PLATFORM='wayland;xcb' WAYLAND_DISPLAY=wayland-9
expect_refusal "Wayland session without a compositor" XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-9
expect_refusal "xcb with options, wrong DISPLAY" QT_QPA_PLATFORM='xcb:nograb' DISPLAY="$(free_display 196)"

# A platform that needs no display server starts the game, which keeps running.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" \
    "$game" >"$work/out" 2>"$work/err" &
pid=$!
sleep 2
if kill -0 "$pid" 2>/dev/null; then
    echo "ok   offscreen: still running after 2 s"
    kill "$pid"
    wait "$pid" 2>/dev/null
else
    wait "$pid"
    echo "FAIL offscreen: ended with status $? before 2 s:"
    head -c 2000 "$work/err"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
