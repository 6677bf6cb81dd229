#!/usr/bin/env bash
# Start-up cost of the game as a player sees it, measured against a minimal Qt
# Widgets window with 100 labels (bench/minimal_window.cpp), both under one
# Xvfb server in the same run, the two programs taking turns:
#   - complete: from launching the process to its window being visually
#               complete: the screen is grabbed every 2 ms (bench/screen_watch)
#               and the window is complete at the first grab that equals the
#               screen 2 s later;
#   - mapped:   from launching the process to its main window being mapped,
#   - memory:   resident set (VmRSS) 2 s after the window is mapped,
#   - idle CPU: user + system time used over the next 5 idle seconds.
# The start-up figure is the median over the runs of the game's time divided
# by the minimal window's time of the same run (RUNS runs, default 11); the
# others are medians of RUNS runs. Goals: visually complete at most 1.1 times
# the minimal window's, memory at most 1.2 times, idle CPU 0.
#
# Usage: bench/startup.sh [BUILD_DIR]           (default BUILD_DIR: ./build)
#        RUNS=21 bench/startup.sh /tmp/build
# The programs are BUILD_DIR/src/app/kalvenor, BUILD_DIR/bench/minimal_window
# and BUILD_DIR/bench/screen_watch (configure with -DKALVENOR_BENCH=ON);
# GAME=..., MINIMAL=... and WATCH=... override them.
#
# "Mapped" is taken from the program's own report when it prints one
# (KALVENOR_REPORT_MAPPED=1, bench/mapped_report.h: the first Expose of its
# window, stamped with the wall clock); otherwise from the X server's MapNotify
# for the first top-level window, which screen_watch stamps as it arrives. The
# same method is used for both programs.
#
# While a program starts, nothing of the benchmark runs but screen_watch: the
# script waits for screen_watch to end (it stops by itself 2 s after the map)
# and reads its record afterwards. Watchers of its own (xev and a grep that
# forked to stamp the map, a sleep started every 10 ms, killing them at the
# map) would take turns on the processors with the program under test, at the
# moments being measured.
#
# The first-run rules box would hold the game's start-up: the run uses a fresh
# XDG_CONFIG_HOME whose settings file already holds the first-run mark.
#
# Needs Xvfb and x11-utils (xdpyinfo). Exit status: 0 when every goal is
# met, 1 when one is missed, 2 when the measurement could not be made.

set -euo pipefail

BUILD_DIR=${1:-build}
RUNS=${RUNS:-11}
GAME=${GAME:-$BUILD_DIR/src/app/kalvenor}
MINIMAL=${MINIMAL:-$BUILD_DIR/bench/minimal_window}
WATCH=${WATCH:-$BUILD_DIR/bench/screen_watch}
SETTLE_SECONDS=2
IDLE_SECONDS=5
MAP_TIMEOUT_SECONDS=15
GOAL_STARTUP_RATIO=1.1
GOAL_MEMORY_RATIO=1.2

fail() {
    echo "startup.sh: $*" >&2
    exit 2
}

for tool in Xvfb xdpyinfo; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (packages xvfb, x11-utils)"
done
for program in "$GAME" "$MINIMAL" "$WATCH"; do
    [[ -x $program ]] || fail "no program at $program (build with -DKALVENOR_BENCH=ON)"
done

WORK=$(mktemp -d)
XVFB_PID=
PROGRAM_PID=
SCREEN_PID=

clean_up() {
    stop_pid "$PROGRAM_PID"
    stop_pid "$SCREEN_PID"
    stop_pid "$XVFB_PID"
    rm -rf "$WORK"
}
trap clean_up EXIT

# shellcheck source=../scripts/xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/xvfb_session.sh"

# ---- one run ---------------------------------------------------------------------

now_us() {
    local t=$EPOCHREALTIME
    echo "${t/./}"
}

wait_for_file() {  # wait_for_file FILE PID: until FILE holds something, while PID lives
    local file=$1 pid=$2
    for _ in $(seq $((MAP_TIMEOUT_SECONDS * 100))); do
        [[ -s $file ]] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.01
    done
    return 1
}

rss_kb() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"
}

# utime + stime in clock ticks (fields 14 and 15; the command name in field 2
# may hold blanks, so count from the closing parenthesis).
cpu_ticks() {
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) }
    awk '{ print $12 + $13 }' <<<"$stat"
}

# Starts screen_watch, which also stamps the first map and ends
# SETTLE_SECONDS after it (or after MAP_TIMEOUT_SECONDS without one); returns
# once it has grabbed the screen as it is now.
watch_screen() {
    local changes=$1
    : >"$changes"
    "$WATCH" "$((MAP_TIMEOUT_SECONDS + SETTLE_SECONDS))" 2 "$SETTLE_SECONDS" >"$changes" 2>"$WORK/watch.err" &
    SCREEN_PID=$!
    wait_for_file "$changes" "$SCREEN_PID" || fail "screen_watch did not start: $(cat "$WORK/watch.err")"
}

# The time of the first picture that equals the last one, in microseconds.
visually_complete_at() {
    awk '$1 != "map" { n++; t[n] = $1; h[n] = $2 } END { for (i = 1; i <= n; ++i) if (h[i] == h[n]) { print t[i]; exit } }' "$1"
}

# Prints "report_ms mapnotify_ms rss_kb idle_cpu_ticks complete_ms" for one
# start of $1; report_ms is "-" when the program printed no report.
run_once() {
    local program=$1 out="$WORK/program.out" changes="$WORK/screen.changes"
    watch_screen "$changes"
    : >"$out"
    local launched
    launched=$(now_us)
    KALVENOR_REPORT_MAPPED=1 QT_QPA_PLATFORM=xcb "$program" >"$out" 2>"$WORK/program.err" &
    PROGRAM_PID=$!
    wait "$SCREEN_PID" || true
    SCREEN_PID=

    local mapped_at
    mapped_at=$(awk '$1 == "map" { print $2; exit }' "$changes")
    [[ -n $mapped_at ]] || fail "$(basename "$program") showed no window within ${MAP_TIMEOUT_SECONDS}s: $(head -c 500 "$WORK/program.err")"
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "$(basename "$program") ended at the start: $(head -c 500 "$WORK/program.err")"
    local reported report_ms=-
    reported=$(sed -n 's/^mapped realtime_us=\([0-9]*\).*/\1/p' "$out" | head -n1)
    if [[ -n $reported ]]; then
        report_ms=$(awk -v a="$reported" -v b="$launched" 'BEGIN { printf "%.1f", (a - b) / 1000 }')
    fi
    local map_ms complete_at complete_ms
    map_ms=$(awk -v a="$mapped_at" -v b="$launched" 'BEGIN { printf "%.1f", (a - b) / 1000 }')
    complete_at=$(visually_complete_at "$changes")
    complete_ms=$(awk -v a="$complete_at" -v b="$launched" 'BEGIN { printf "%.1f", (a - b) / 1000 }')
    local rss cpu_before cpu_after
    rss=$(rss_kb "$PROGRAM_PID")
    cpu_before=$(cpu_ticks "$PROGRAM_PID")
    sleep "$IDLE_SECONDS"
    cpu_after=$(cpu_ticks "$PROGRAM_PID")

    stop_pid "$PROGRAM_PID"
    PROGRAM_PID=
    echo "$report_ms $map_ms $rss $((cpu_after - cpu_before)) $complete_ms"
}

# ---- figures ---------------------------------------------------------------------

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) exit; if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

column_of() {  # column_of FILE N: the Nth field of every line
    awk -v n="$2" '{ print $n }' "$1"
}

# ---- main --------------------------------------------------------------------------

start_xvfb
prepare_first_run_mark
CLOCK_TICK_MS=$(awk -v hz="$(getconf CLK_TCK)" 'BEGIN { print 1000 / hz }')

echo "Xvfb on $DISPLAY; $RUNS runs each; memory ${SETTLE_SECONDS}s after mapping, CPU over ${IDLE_SECONDS}s idle."
# One unmeasured start each, so that both find their libraries in the page cache.
run_once "$MINIMAL" >/dev/null
run_once "$GAME" >/dev/null

: >"$WORK/minimal.runs"
: >"$WORK/game.runs"
for run in $(seq "$RUNS"); do
    run_once "$MINIMAL" >>"$WORK/minimal.runs"
    run_once "$GAME" >>"$WORK/game.runs"
    echo "  run $run: complete minimal $(tail -n1 "$WORK/minimal.runs" | awk '{ print $5 }') ms, game $(tail -n1 "$WORK/game.runs" | awk '{ print $5 }') ms; mapped minimal $(tail -n1 "$WORK/minimal.runs" | awk '{ print $1 "/" $2 }') ms, game $(tail -n1 "$WORK/game.runs" | awk '{ print $1 "/" $2 }') ms (report/MapNotify)"
done

# The programs' own reports when both gave one every time, else MapNotify.
if awk '$1 == "-" { missing = 1 } END { exit missing }' "$WORK/minimal.runs" "$WORK/game.runs"; then
    MAP_COLUMN=1
    METHOD="the programs' own report of their first Expose (KALVENOR_REPORT_MAPPED)"
else
    MAP_COLUMN=2
    METHOD="the X server's MapNotify, stamped by screen_watch"
fi

figures() {  # figures FILE: "complete_ms mapped_ms rss_mb idle_cpu_ms"
    local complete mapped rss cpu
    complete=$(column_of "$1" 5 | median)
    mapped=$(column_of "$1" "$MAP_COLUMN" | median)
    rss=$(column_of "$1" 3 | median)
    cpu=$(column_of "$1" 4 | median)
    awk -v s="$complete" -v m="$mapped" -v r="$rss" -v c="$cpu" -v tick="$CLOCK_TICK_MS" \
        'BEGIN { printf "%.1f %.1f %.1f %.0f\n", s, m, r / 1024, c * tick }'
}

# Median of the per-run ratios of the columns N of two files, line by line.
median_ratio() {  # median_ratio GAME_FILE MINIMAL_FILE N
    paste -d' ' <(column_of "$1" "$3") <(column_of "$2" "$3") | awk '{ printf "%.4f\n", $1 / $2 }' | median
}

read -r MIN_DONE MIN_MAP MIN_RSS MIN_CPU < <(figures "$WORK/minimal.runs")
read -r GAME_DONE GAME_MAP GAME_RSS GAME_CPU < <(figures "$WORK/game.runs")
START_RATIO=$(printf '%.2f' "$(median_ratio "$WORK/game.runs" "$WORK/minimal.runs" 5)")
MAP_RATIO=$(printf '%.2f' "$(median_ratio "$WORK/game.runs" "$WORK/minimal.runs" "$MAP_COLUMN")")
RSS_RATIO=$(awk -v a="$GAME_RSS" -v b="$MIN_RSS" 'BEGIN { printf "%.2f", a / b }')

echo
echo "Visually complete: first screen grab equal to the screen ${SETTLE_SECONDS}s after mapping (grabs every 2 ms)."
echo "Mapped: $METHOD. Times are medians of $RUNS runs; ratios are medians of the per-run ratios."
printf '%-16s %14s %12s %12s %18s\n' "program" "complete (ms)" "mapped (ms)" "memory (MB)" "idle CPU (ms/${IDLE_SECONDS}s)"
printf '%-16s %14s %12s %12s %18s\n' "minimal window" "$MIN_DONE" "$MIN_MAP" "$MIN_RSS" "$MIN_CPU"
printf '%-16s %14s %12s %12s %18s\n' "kalvenor" "$GAME_DONE" "$GAME_MAP" "$GAME_RSS" "$GAME_CPU"
printf '%-16s %14s %12s %12s %18s\n' "ratio" "${START_RATIO}x" "${MAP_RATIO}x" "${RSS_RATIO}x" ""
printf '%-16s %14s %12s %12s %18s\n' "goal" "<= ${GOAL_STARTUP_RATIO}x" "" "<= ${GOAL_MEMORY_RATIO}x" "0"

verdict() {  # verdict NAME PASSED
    if [[ $2 == 1 ]]; then echo "$1: met"; else echo "$1: MISSED"; fi
}
START_OK=$(awk -v r="$START_RATIO" -v g="$GOAL_STARTUP_RATIO" 'BEGIN { print (r <= g) ? 1 : 0 }')
RSS_OK=$(awk -v r="$RSS_RATIO" -v g="$GOAL_MEMORY_RATIO" 'BEGIN { print (r <= g) ? 1 : 0 }')
CPU_OK=$([[ $GAME_CPU == 0 ]] && echo 1 || echo 0)
echo
verdict "visually complete" "$START_OK"
verdict "memory" "$RSS_OK"
verdict "idle CPU" "$CPU_OK"
[[ $START_OK == 1 && $RSS_OK == 1 && $CPU_OK == 1 ]] || exit 1
