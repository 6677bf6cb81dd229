#!/usr/bin/env bash
# Runs one of the fuzzers that a build with -DKALVENOR_FUZZ=ON makes.
#   scripts/fuzz.sh NAME SECONDS [CORPUS_DIR]
# NAME is step_script (the step-script reader) or game (the whole game over
# the in-memory toolkit). New inputs go to CORPUS_DIR (default: a working copy
# under the work directory); fuzz/corpus seeds the step-script fuzzer and is
# never written.
# Exits non-zero when the fuzzer finds a crash, a broken rule, a leak or a hang;
# the input that did it is left in the work directory as crash-*, leak-* or timeout-*.
# Environment: KALVENOR_FUZZ_DIR (where the fuzzers were built, default
# build/fuzz/fuzz/clang/fuzz), KALVENOR_FUZZ_WORK (work directory, default
# build/fuzz/NAME).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ $# -lt 2 ] || [ $# -gt 3 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh step_script|game SECONDS [CORPUS_DIR]" >&2
  exit 2
fi
name=$1
seconds=$2
built=${KALVENOR_FUZZ_DIR:-$here/build/fuzz/fuzz/clang/fuzz}
out=${KALVENOR_FUZZ_WORK:-$here/build/fuzz/$name}
corpus=${3:-$out/corpus}
fuzzer=$built/${name}_fuzz

if [ ! -x "$fuzzer" ]; then
  echo "no fuzzer $fuzzer: configure with -DKALVENOR_FUZZ=ON and build first" >&2
  exit 2
fi

options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
seeds=()
case "$name" in
  step_script)
    options+=(-max_len=8192 -dict="$here/fuzz/step_script.dict")
    seeds=("$here/fuzz/corpus")
    ;;
  game)
    # A session of a few hundred events: long enough for whole games and
    # demonstrations, short enough for many sessions a minute.
    options+=(-max_len=2048)
    ;;
  *)
    echo "unknown fuzzer $name" >&2
    exit 2
    ;;
esac

mkdir -p "$out" "$corpus"
out=$(cd "$out" && pwd)

# The fuzzer's own sanitizer settings, whatever the caller's environment says.
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
unset LSAN_OPTIONS

exec "$fuzzer" "${options[@]}" -artifact_prefix="$out/" "$corpus" "${seeds[@]}"
