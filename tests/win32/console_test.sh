#!/usr/bin/env bash
# kalvenor-replay.exe where Windows differs from Linux.
#   console_test.sh binary_streams|chinese_file_name EMULATOR REPLAY_EXE
#
# binary_streams: a step list on standard input with CR LF lines and a 0x1A
#   byte on a line of its own reads to its end, and the output carries no CR
#   the C runtime's text mode would have put before each LF.
# chinese_file_name: a step list named in Chinese opens (the manifest's UTF-8
#   code page), and a missing one is named in the message as given.
set -euo pipefail

check=$1
emulator=$2
replay=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

fail() {
  echo "FAIL: $*"
  exit 1
}

printf '01,91\r\n\x1a\r\n02,92\r\n' >steps.txt

case "$check" in
  binary_streams)
    "$emulator" "$replay" <steps.txt >from-stdin.out
    "$emulator" "$replay" steps.txt >from-file.out
    cmp -s from-stdin.out from-file.out || fail "standard input reads otherwise than the file"
    grep -q '^line 3 \[02,92\]: ' from-stdin.out || fail "the input ended at the 0x1A byte: $(cat from-stdin.out)"
    ! grep -q $'\r' from-stdin.out || fail "CR in the output: the standard output is in text mode"
    [ "$(head -n 1 from-stdin.out)" = "line 1 [01,91]: 01 + 91 = 92, tile 92 cleared" ] ||
      fail "first line: $(head -n 1 from-stdin.out | od -c)"
    # JSON keeps the step box's CR LF inside its strings, escaped.
    "$emulator" "$replay" --json <steps.txt >json.out
    grep -qF '"stepLog":"01,91\r\n' json.out || fail "the step log lost its CR LF: $(cat json.out)"
    ! grep -q $'\r' json.out || fail "CR in the JSON output"
    ;;
  chinese_file_name)
    cp steps.txt "步骤 一.txt"
    "$emulator" "$replay" steps.txt >expected.out
    "$emulator" "$replay" "步骤 一.txt" >chinese.out || fail "the Chinese-named list did not open"
    cmp -s expected.out chinese.out || fail "the Chinese-named list replays otherwise"
    status=0
    "$emulator" "$replay" "不存在.txt" >missing.out 2>missing.err || status=$?
    [ "$status" -eq 2 ] || fail "a missing list gave status $status"
    grep -qF "cannot read 不存在.txt" missing.err || fail "the missing list's name came out as: $(cat missing.err)"
    ;;
  *)
    fail "unknown check $check"
    ;;
esac
echo "console $check: ok"
