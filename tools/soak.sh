#!/usr/bin/env bash
# Soaks the game: random input on a real desktop for a number of minutes, with
# the game pinged through the window manager's protocol all along.
#
# Usage: tools/soak.sh [MINUTES] [BUILD_DIR]
#   MINUTES defaults to 10, BUILD_DIR to ./build. Needs the game, the tools
#   wm_ping and clipboard_owner (ninja -C BUILD_DIR kalvenor wm_ping
#   clipboard_owner), Xvfb, openbox, xdotool, xwininfo and xprop (x11-utils); trayer
#   when installed. SEED=N repeats a run's choice of input.
#
# The input: left clicks on tiles, right clicks (cancellations, the popup menu
# on the free surface) and clicks into the open menu, hovering, Return for
# the message box in front (as a player answers it) or whatever has the focus,
# clicks on the demonstration's control window, Ctrl+B in the
# step box with clipboards of every kind: solutions, garbage, a 1 MiB line,
# and an owner that never answers. The game pings: wm_ping sends _NET_WM_PING
# to the main window every 100 ms, as a window manager does, and waits for
# each answer before the next. A game that leaves (the random walk found
# "退出" or "退出程序") is started again; one that dies of a signal is a crash.
#
# Reports, every 30 s and at the end: resident memory, open descriptors and
# threads of the game, the message boxes open, and the longest unanswered ping.
# The game's boxes leave the board usable, so clicks on a selected tile open
# box upon box; each open box holds about 180 kB (its window's shared image
# with the X server, its widgets, a nested event loop), given back when it
# closes. Read the memory together with the boxes open.

set -euo pipefail

SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
MINUTES=${1:-10}
BUILD_DIR=${2:-build}
GAME=${GAME:-$BUILD_DIR/src/app/kalvenor}
PINGER=$BUILD_DIR/tools/wm_ping
OWNER=$BUILD_DIR/tests/desktop/clipboard_owner
SEED=${SEED:-$$}
RANDOM=$SEED

fail() {
    echo "soak.sh: $*" >&2
    exit 1
}

for tool in Xvfb openbox xdotool xwininfo xprop xdpyinfo; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
for program in "$GAME" "$PINGER" "$OWNER"; do
    [[ -x $program ]] || fail "no $program (build it first)"
done

WORK=$(mktemp -d)
XVFB_PID=
WM_PID=
TRAY_PID=
GAME_PID=
PING_PID=
OWNER_PID=

# shellcheck source=../scripts/xvfb_session.sh
source "$SOURCE_DIR/scripts/xvfb_session.sh"

clean_up() {
    stop_pid "$PING_PID"
    stop_pid "$OWNER_PID"
    stop_pid "$GAME_PID"
    stop_pid "$TRAY_PID"
    stop_pid "$WM_PID"
    stop_pid "$XVFB_PID"
    rm -rf "$WORK"
}
trap clean_up EXIT

start_xvfb
openbox >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
if command -v trayer >/dev/null; then
    trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
        --transparent false >/dev/null 2>&1 &
    TRAY_PID=$!
fi
sleep 1
kill -0 "$WM_PID" 2>/dev/null || fail "openbox did not start: $(head -c 500 "$WORK/openbox.log")"
prepare_first_run_mark

END=$((SECONDS + MINUTES * 60))
STARTS=0
ACTIONS=0
FAILED_STARTS=0
CTRL_B=0
EXITS=0
CRASHES=0
LONGEST_PING=0
PINGS=0
MAX_RSS=0
MAX_FDS=0
MAX_BOXES=0
FIRST_RSS=
LAST_RSS=0
LAST_FDS=0
WINDOW=
WX=0
WY=0

main_window() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null); do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Width: 564'; then
            echo "$id"
            return
        fi
    done
}

# The game's message boxes on the screen: its windows kept above the others.
open_boxes() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null); do
        if xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; then
            echo "$id"
        fi
    done
}

window_origin() {
    xwininfo -id "$WINDOW" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        END { print x, y }'
}

finish_pinger() {
    [[ -n $PING_PID ]] || return 0
    kill -TERM "$PING_PID" 2>/dev/null || true
    wait "$PING_PID" 2>/dev/null || true
    PING_PID=
    local summary longest pings
    summary=$(grep '^pings' "$WORK/ping.log" | tail -n1) || true
    longest=$(awk '{ print $6 }' <<<"$summary")
    pings=$(awk '{ print $2 }' <<<"$summary")
    [[ -n $longest ]] || longest=$(awk '/longest_unanswered_ms/ { v = $7 } END { print v + 0 }' "$WORK/ping.log")
    ((longest > LONGEST_PING)) && LONGEST_PING=$longest
    PINGS=$((PINGS + ${pings:-0}))
}

start_game() {
    QT_QPA_PLATFORM=xcb "$GAME" >>"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    STARTS=$((STARTS + 1))
    for _ in $(seq 200); do
        WINDOW=$(main_window)
        [[ -n $WINDOW ]] && break
        sleep 0.1
    done
    if [[ -z $WINDOW ]]; then
        echo "soak.sh: the game showed no window: $(tail -c 500 "$WORK/game.log")"
        return 1
    fi
    read -r WX WY < <(window_origin)
    local left=$((END - SECONDS))
    ((left < 1)) && left=1
    "$PINGER" "$WINDOW" "$left" 100 >"$WORK/ping.log" 2>&1 &
    PING_PID=$!
}

# The game has gone: a normal exit starts it again, a signal is a crash.
game_gone() {
    local status=0
    wait "$GAME_PID" || status=$?
    GAME_PID=
    finish_pinger
    if ((status > 128)); then
        CRASHES=$((CRASHES + 1))
        echo "soak.sh: CRASH, status $status: $(tail -c 1000 "$WORK/game.log")"
    else
        EXITS=$((EXITS + 1))
    fi
}

offer_clipboard() {
    stop_pid "$OWNER_PID"
    OWNER_PID=
    case $((RANDOM % 6)) in
    0) printf '1,91\n91,11\n91,12\n91,13\n11,13\n' >"$WORK/clip" ;;
    1) head -c $((RANDOM * 4)) /dev/urandom >"$WORK/clip" ;;
    2) { printf '1,'; head -c 1048576 /dev/zero | tr '\0' '9'; } >"$WORK/clip" ;;
    3) printf '%s\n' "$((RANDOM % 120 - 10)),$((RANDOM % 120 - 10))" "$((RANDOM % 101)),$((RANDOM % 101))" >"$WORK/clip" ;;
    4)
        "$OWNER" --silent >"$WORK/owner.log" 2>&1 &
        OWNER_PID=$!
        sleep 0.2
        return
        ;;
    5) : >"$WORK/clip" ;;
    esac
    "$OWNER" --text "$WORK/clip" >"$WORK/owner.log" 2>&1 &
    OWNER_PID=$!
    sleep 0.3
}

click_at() {  # x y button, relative to the main window's client area
    xdotool mousemove $((WX + $1)) $((WY + $2)) click "$3" 2>/dev/null || true
}

random_action() {
    local roll=$((RANDOM % 100))
    ACTIONS=$((ACTIONS + 1))
    if ((roll < 45)); then
        click_at $((RANDOM % 500)) $((RANDOM % 500)) 1
    elif ((roll < 52)); then
        click_at $((RANDOM % 500)) $((RANDOM % 500)) 3
    elif ((roll < 62)); then
        xdotool mousemove $((WX + RANDOM % 564)) $((WY + RANDOM % 500)) 2>/dev/null || true
    elif ((roll < 72)); then
        local box
        box=$(open_boxes | tail -n1)
        if [[ -n $box ]]; then
            xdotool windowactivate --sync "$box" key Return 2>/dev/null || true
        else
            xdotool key Return 2>/dev/null || true
        fi
    elif ((roll < 80)); then
        # Into an open popup menu, or a message box, or the control window
        # below the main window.
        xdotool mousemove $((WX + RANDOM % 700 - 50)) $((WY + RANDOM % 620)) click 1 2>/dev/null || true
    elif ((roll < 84)); then
        offer_clipboard
        CTRL_B=$((CTRL_B + 1))
        click_at 532 $((RANDOM % 500)) 1
        xdotool key ctrl+b 2>/dev/null || true
    else
        sleep 0.05
    fi
}

sample() {
    [[ -n $GAME_PID ]] || return 0
    local rss fds threads
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null) || return 0
    threads=$(awk '/^Threads:/ { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null) || return 0
    fds=$(ls "/proc/$GAME_PID/fd" 2>/dev/null | wc -l)
    [[ -n $rss ]] || return 0
    [[ -n $FIRST_RSS ]] || FIRST_RSS=$rss
    LAST_RSS=$rss
    LAST_FDS=$fds
    ((rss > MAX_RSS)) && MAX_RSS=$rss
    ((fds > MAX_FDS)) && MAX_FDS=$fds
    local ping boxes
    boxes=$(open_boxes | wc -l)
    ((boxes > MAX_BOXES)) && MAX_BOXES=$boxes
    ping=$(awk '/longest_unanswered_ms/ { v = $7 } END { print v + 0 }' "$WORK/ping.log" 2>/dev/null)
    echo "t=$((SECONDS))s pid $GAME_PID rss ${rss} kB fds $fds threads $threads boxes $boxes longest ping ${ping} ms (this run)"
}

echo "soak.sh: $MINUTES min, seed $SEED, display $DISPLAY"
start_game || fail "no game to soak"
NEXT_SAMPLE=$((SECONDS + 30))
sample
while ((SECONDS < END)); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
        game_gone
        if ((SECONDS < END)) && ! start_game; then
            FAILED_STARTS=$((FAILED_STARTS + 1))
            break
        fi
        continue
    fi
    random_action
    if ((SECONDS >= NEXT_SAMPLE)); then
        sample
        NEXT_SAMPLE=$((SECONDS + 30))
    fi
done
sample
if [[ -n $GAME_PID ]] && kill -0 "$GAME_PID" 2>/dev/null; then
    finish_pinger
    kill "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=
fi
echo "soak.sh: ${MINUTES} min, seed $SEED: $ACTIONS actions ($CTRL_B Ctrl+B), starts $STARTS, exits $EXITS, crashes $CRASHES"
echo "soak.sh: resident first ${FIRST_RSS:-0} kB, last $LAST_RSS kB, max $MAX_RSS kB; descriptors last $LAST_FDS, max $MAX_FDS; message boxes open at most $MAX_BOXES"
echo "soak.sh: pings $PINGS, longest unanswered ping $LONGEST_PING ms"
kill -0 "$WM_PID" 2>/dev/null || echo "soak.sh: the window manager ended during the soak"
((FAILED_STARTS == 0)) || echo "soak.sh: ended early at $SECONDS s: the game did not start again"
((CRASHES == 0 && FAILED_STARTS == 0))
