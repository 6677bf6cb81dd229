#!/usr/bin/env bash
# Fuzzes the step-script reader with libFuzzer.
#   scripts/fuzz.sh SECONDS [CORPUS_DIR]
# Builds fuzz/step_script_fuzz.cpp with clang++ (-fsanitize=fuzzer,address,undefined)
# and runs it for SECONDS. New inputs go to CORPUS_DIR (default: a working copy
# under the build directory); fuzz/corpus seeds it and is never written.
# Exits non-zero when the fuzzer finds a crash, a broken rule, a leak or a hang;
# the input that did it is left in the build directory as crash-*, leak-* or timeout-*.
# Environment: KALVENOR_FUZZ_DIR (build directory, default build/fuzz),
# KALVENOR_FUZZ_CXX (compiler, default clang++).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ $# -lt 1 ] || [ $# -gt 2 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [CORPUS_DIR]" >&2
  exit 2
fi
seconds=$1
out=${KALVENOR_FUZZ_DIR:-$here/build/fuzz}
cxx=${KALVENOR_FUZZ_CXX:-clang++}
corpus=${2:-$out/corpus}

mkdir -p "$out" "$corpus"
out=$(cd "$out" && pwd)

"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer -Wall -Wextra -Wpedantic -Werror \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$here/src" \
  "$here/fuzz/step_script_fuzz.cpp" "$here/src/demo/step_script.cpp" \
  -o "$out/step_script_fuzz"

# The fuzzer's own sanitizer settings, whatever the caller's environment says.
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
unset LSAN_OPTIONS

exec "$out/step_script_fuzz" \
  -max_total_time="$seconds" \
  -max_len=8192 \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -print_final_stats=1 \
  -dict="$here/fuzz/step_script.dict" \
  -artifact_prefix="$out/" \
  "$corpus" "$here/fuzz/corpus"
