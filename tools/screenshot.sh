#!/usr/bin/env bash
# Takes a picture of the game's main window for the documentation.
#
# Usage: tools/screenshot.sh [BUILD_DIR] [OUTPUT]
#   BUILD_DIR defaults to ./build (the game is BUILD_DIR/src/app/kalvenor,
#   GAME=... overrides it); OUTPUT defaults to docs/screenshot.png in the
#   source tree.
#
# Runs the game under its own Xvfb server (with a notification-area host when
# trayer is installed), with a fresh configuration folder that already holds
# the first-run mark so that no rules box covers the board, waits for the
# window, and crops the window's area out of a picture of the whole screen.
#
# Needs Xvfb, xdotool, xwininfo and xdpyinfo (x11-utils) and ImageMagick's import.

set -euo pipefail

SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${1:-build}
OUTPUT=${2:-$SOURCE_DIR/docs/screenshot.png}
GAME=${GAME:-$BUILD_DIR/src/app/kalvenor}
WINDOW_TIMEOUT_SECONDS=20
# Time for the first paint after the window is mapped.
PAINT_SECONDS=1

fail() {
    echo "screenshot.sh: $*" >&2
    exit 1
}

for tool in Xvfb xdotool xwininfo xdpyinfo import; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[[ -x $GAME ]] || fail "no game at $GAME"

WORK=$(mktemp -d)
XVFB_PID=
TRAY_PID=
GAME_PID=

stop_pid() {
    local pid=$1
    [[ -n $pid ]] || return 0
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

clean_up() {
    stop_pid "$GAME_PID"
    stop_pid "$TRAY_PID"
    stop_pid "$XVFB_PID"
    rm -rf "$WORK"
}
trap clean_up EXIT

free_display() {
    local n
    for n in $(seq 90 199); do
        if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then
            echo "$n"
            return
        fi
    done
    fail "no free X display number"
}

start_xvfb() {
    local n
    n=$(free_display)
    Xvfb ":$n" -screen 0 1024x768x24 -noreset -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && return
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
        sleep 0.05
    done
    fail "Xvfb did not answer on $DISPLAY"
}

start_tray_host() {
    command -v trayer >/dev/null || return 0
    trayer --edge top --align right --widthtype request --height 32 \
        --SetDockType true --transparent false >/dev/null 2>&1 &
    TRAY_PID=$!
    sleep 0.5
}

# Key Brisquel\Kalvenor of the game's settings store is
# <XDG_CONFIG_HOME>/Brisquel/Kalvenor.ini; QSettings writes the value name
# 第一次启动 with its %U escapes.
prepare_first_run_mark() {
    mkdir -p "$WORK/config/Brisquel"
    printf '[General]\n%%U7B2C%%U4E00%%U6B21%%U542F%%U52A8=假\n' >"$WORK/config/Brisquel/Kalvenor.ini"
    export XDG_CONFIG_HOME="$WORK/config"
}

start_game() {
    QT_QPA_PLATFORM=xcb "$GAME" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
}

# The id of the game's first visible window.
wait_for_window() {
    local window
    window=$(timeout "$WINDOW_TIMEOUT_SECONDS" xdotool search --sync --onlyvisible --pid "$GAME_PID" | head -n1) \
        || fail "the game showed no window within ${WINDOW_TIMEOUT_SECONDS}s: $(head -c 500 "$WORK/game.log")"
    [[ -n $window ]] || fail "the game showed no window"
    echo "$window"
}

# "WIDTHxHEIGHT+X+Y" of the window on the screen, clipped to the screen.
window_area() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END {
            if (x < 0) { w += x; x = 0 }
            if (y < 0) { h += y; y = 0 }
            printf "%dx%d+%d+%d\n", w, h, x, y
        }'
}

start_xvfb
start_tray_host
prepare_first_run_mark
start_game
WINDOW=$(wait_for_window)
sleep "$PAINT_SECONDS"
AREA=$(window_area "$WINDOW")
mkdir -p "$(dirname "$OUTPUT")"
import -window root -crop "$AREA" +repage "$OUTPUT"
echo "screenshot.sh: wrote $OUTPUT ($AREA)"
