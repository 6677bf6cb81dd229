#!/usr/bin/env bash
# Holds the Windows command tools, run under wine, to the Linux ones: for every
# case of the corpus (step_script_corpus) the same bytes on standard output and
# standard error, and the same exit status. Only the solver's "milliseconds"
# and "nodes" figures may differ: the count of positions varies from run to
# run on Linux too, as the plan's walks race the depth-first search.
#
#   compare_tools.sh LINUX_BIN_DIR WINDOWS_BIN_DIR CORPUS_DIR
#
# The wine session (WINEPREFIX, a running wineserver) is the caller's.
set -euo pipefail

linux_bin=$(cd "$1" && pwd)
windows_bin=$(cd "$2" && pwd)
corpus=$(cd "$3" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Runs one tool on one case; its output in $out/<side>.{out,err,status}.
run_case() {
  local side=$1 tool=$2 options=$3 file=$4 way=$5
  local program
  local -a command
  if [ "$side" = linux ]; then
    program=$linux_bin/kalvenor-$tool
    command=("$program")
  else
    program=$windows_bin/kalvenor-$tool.exe
    command=(wine "$program")
  fi
  # shellcheck disable=SC2206  # the options are words
  local -a words=($options)
  local status=0
  if [ "$way" = stdin ]; then
    (cd "$corpus" && "${command[@]}" "${words[@]}" <"$file" >"$out/$side.out" 2>"$out/$side.err") || status=$?
  else
    (cd "$corpus" && "${command[@]}" "${words[@]}" "$file" </dev/null >"$out/$side.out" 2>"$out/$side.err") || status=$?
  fi
  echo "$status" >"$out/$side.status"
  sed -i 's/"nodes":[0-9]*/"nodes":_/; s/"milliseconds":[0-9]*/"milliseconds":_/' "$out/$side.out"
}

cases=0
differing=0
while IFS=$'\t' read -r tool options file way; do
  cases=$((cases + 1))
  run_case linux "$tool" "$options" "$file" "$way"
  run_case windows "$tool" "$options" "$file" "$way"
  for part in out err status; do
    if ! cmp -s "$out/linux.$part" "$out/windows.$part"; then
      differing=$((differing + 1))
      echo "DIFFERS ($part): kalvenor-$tool $options $file ($way)"
      if [ "$differing" -le 3 ]; then
        diff <(od -c "$out/linux.$part") <(od -c "$out/windows.$part") | head -20 || true
      fi
      break
    fi
  done
done <"$corpus/cases.tsv"

echo "compared $cases cases: $differing differ"
[ "$cases" -gt 0 ] && [ "$differing" -eq 0 ]
