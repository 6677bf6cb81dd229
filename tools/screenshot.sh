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

clean_up() {
    stop_pid "$GAME_PID"
    stop_pid "$TRAY_PID"
    stop_pid "$XVFB_PID"
    rm -rf "$WORK"
}
trap clean_up EXIT

# shellcheck source=../scripts/xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/xvfb_session.sh"

start_tray_host() {
    command -v trayer >/dev/null || return 0
    trayer --edge top --align right --widthtype request --height 32 \
        --SetDockType true --transparent false >/dev/null 2>&1 &
    TRAY_PID=$!
    sleep 0.5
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
