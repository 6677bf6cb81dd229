#!/usr/bin/env bash
# The Windows toolkit on a virtual display under wine: one Xvfb server, a wine
# prefix of its own with a persistent wineserver, the Chinese locale.
#
# First the tests of BUILD_DIR labelled "display" (the toolkit contract), on
# the bare display. Then kalvenor.exe on a desktop (openbox). Checks that the rules
# box of a first run shows, that the first-run mark lands under
# HKEY_CURRENT_USER\Software\Classes, that the window maps with its 564 x 500
# client area, that two clicks play a move (the step box holds "01,91"),
# that the popup opens and that a message box offers 确定 / 取消, that Ctrl+B
# in the step box replays the clipboard's steps to a settlement; then
# compares a tile of the picture with the same tile of the Linux window's
# (docs/screenshot.png): gradient, frame and caption.
#
# Usage: tests/win32/desktop_test.sh BUILD_DIR [KEPT_SCREENSHOT]
#   BUILD_DIR: the Windows build (kalvenor.exe, window_probe.exe)
#   KEPT_SCREENSHOT: where the picture of the board goes (default BUILD_DIR/windows-smoke.png)
# Needs Xvfb, openbox, xdotool, ImageMagick, wine, python3, the zh_CN.UTF-8 locale.

set -euo pipefail

SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD_DIR=$(cd "${1:?usage: desktop_test.sh BUILD_DIR [KEPT_SCREENSHOT]}" && pwd)
KEPT=${2:-$BUILD_DIR/windows-smoke.png}
GAME=$BUILD_DIR/src/app/kalvenor.exe
PROBE=$BUILD_DIR/tests/win32/window_probe.exe
LINUX_PICTURE=$SOURCE_DIR/docs/screenshot.png

fail() {
    echo "desktop_test: $*" >&2
    exit 1
}

[[ -f $GAME && -f $PROBE ]] || fail "no kalvenor.exe or window_probe.exe in $BUILD_DIR"
locale -a 2>/dev/null | grep -i '^zh_CN.utf8$' >/dev/null || fail "the zh_CN.UTF-8 locale is not generated"

WORK=$(mktemp -d)
XVFB_PID=
WM_PID=
GAME_PID=
# shellcheck source=scripts/xvfb_session.sh
source "$SOURCE_DIR/scripts/xvfb_session.sh"

export WINEPREFIX=$WORK/prefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8

cleanup() {
    wineserver -k 2>/dev/null || true
    stop_pid "$GAME_PID"
    stop_pid "$WM_PID"
    stop_pid "$XVFB_PID"
    rm -rf "$WORK"
}
trap cleanup EXIT

probe() {
    wine "$PROBE" "$@" | tr -d '\r'
}

start_xvfb
# The server stays for the whole run: every program otherwise starts one anew.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot --init >"$WORK/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -5 "$WORK/wineboot.log")"

# The contract: windows placed exactly where asked, so no window manager yet.
(cd "$BUILD_DIR" && ctest --output-on-failure -L display --timeout 600) || fail "the tests on the display failed"

openbox >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
# 宋体 is the stand-in the Linux build also takes: the serif CJK face.
for face in SimSun 宋体; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d 'Noto Serif CJK SC' /f >/dev/null 2>&1 ||
        fail "could not set the font replacement for $face"
done

wine "$GAME" >"$WORK/game.log" 2>&1 &
GAME_PID=$!

# A first run: the rules, with the one button 确定, and the mark written first.
rules_buttons=$(probe box) || fail "no rules box"
[[ $rules_buttons == "确定" ]] || fail "the rules box offers: $rules_buttons"
[[ $(probe mark) == "假" ]] || fail "no first-run mark under HKEY_CURRENT_USER\\Software\\Classes"
xdotool key Return
sleep 1

read -r _ client_width client_height < <(probe main | grep '^client')
read -r _ left top < <(probe main | grep '^origin')
[[ "$client_width x $client_height" == "564 x 500" ]] || fail "client area $client_width x $client_height"

# Tile 01 (top left) and tile 91 (bottom left): 1 + 91 clears tile 92.
xdotool mousemove $((left + 25)) $((top + 25)) click 1
sleep 0.5
xdotool mousemove $((left + 25)) $((top + 475)) click 1
for _ in $(seq 40); do
    [[ $(probe steps) == "01,91" ]] && break
    sleep 0.25
done
[[ $(probe steps) == "01,91" ]] || fail "the step box holds: $(probe steps)"
sleep 2
xdotool mousemove 0 0
sleep 0.5
import -window root "$WORK/board.png"
convert "$WORK/board.png" -crop "564x500+$left+$top" +repage "$KEPT"

# The popup, from a right click on the cleared cell; 新游戏 asks first.
xdotool mousemove $((left + 75)) $((top + 475)) click 3
probe menu || fail "the popup did not open"
xdotool key Down Return
box_buttons=$(probe box) || fail "no box after 新游戏"
[[ $box_buttons == $'确定\n取消' ]] || fail "the box offers: $box_buttons"
import -window root "$WORK/box.png"
xdotool key Escape
sleep 0.5

# Ctrl+B in the step box replays the clipboard's steps: the board starts
# afresh, 01,91 clears tile 92 again, and the game is settled in a box.
probe clip '01,91\n' || fail "could not put steps on the clipboard"
xdotool mousemove $((left + 530)) $((top + 300)) click 1
sleep 0.5
xdotool key ctrl+b
settle_buttons=$(probe box) || fail "Ctrl+B in the step box replayed nothing"
[[ $settle_buttons == "确定" ]] || fail "the settlement box offers: $settle_buttons"
xdotool key Return
sleep 1

# Esc on the main window ends the program.
xdotool mousemove $((left + 540)) $((top + 10)) click 1
xdotool key Escape
for _ in $(seq 40); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.25
done
kill -0 "$GAME_PID" 2>/dev/null && fail "Esc did not end the game"
GAME_PID=

# Tile 02, as the Windows toolkit and the Linux one draw it.
python3 - "$KEPT" "$LINUX_PICTURE" <<'PY'
import subprocess, sys

def tile(picture, left=50, top=0):
    out = subprocess.run(["convert", picture, "-crop", f"50x50+{left}+{top}", "+repage", "-depth", "8", "txt:-"],
                         check=True, capture_output=True, text=True).stdout
    pixels = {}
    for line in out.splitlines()[1:]:
        place, colour = line.split(":", 1)
        x, y = (int(v) for v in place.split(","))
        rgb = colour.split("(")[1].split(")")[0].split(",")[:3]
        pixels[x, y] = tuple(int(float(v)) for v in rgb)
    return pixels

win, linux = tile(sys.argv[1]), tile(sys.argv[2])
faults = []
# The gradient, above the caption: yellow at the edges, white in the middle.
for x in range(2, 48):
    a, b = win[x, 4], linux[x, 4]
    if max(abs(p - q) for p, q in zip(a, b)) > 12:
        faults.append(f"gradient column {x}: {a} against {b}")
# The 1-pixel sunken frame: darker than the gradient on the top and left.
for x, y in [(0, 25), (25, 0)]:
    if sum(win[x, y]) >= sum(win[x + 2 if x == 0 else x, y + 2 if y == 0 else y]):
        faults.append(f"no sunken edge at {x},{y}: {win[x, y]}")
# The caption: bold magenta, about as many pixels as on Linux.
def magenta(p):
    return p[0] > 180 and p[1] < 100 and p[2] > 180
count = lambda pixels: sum(1 for p in pixels.values() if magenta(p))
w, l = count(win), count(linux)
if not (l * 0.5 <= w <= l * 2):
    faults.append(f"caption pixels {w} against {l}")
print(f"tile 02: caption pixels {w} (Linux {l}); gradient compared over 46 columns")
if faults:
    print("\n".join(faults), file=sys.stderr)
    sys.exit(1)
PY
echo "kalvenor.exe on the desktop: passed; picture kept in $KEPT"
