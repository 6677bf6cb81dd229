#!/usr/bin/env bash
# The Windows build, made on Linux with mingw-w64 and checked under wine.
#   scripts/windows.sh build [DIR]              cross-build the programs, the installer and the
#                                               portable zip (DIR: build/win32)
#   scripts/windows.sh test LINUX_BUILD [DIR]   the same, then every check under wine: the Qt-free
#                                               suites, the command tools against LINUX_BUILD's, the
#                                               desktop checks, and the installer put in and taken out
# Each test run has a wine prefix of its own (DIR/wine) and one wineserver kept running throughout.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
jobs=$(nproc 2>/dev/null || echo 2)

cross_build() {
  local dir=$1
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVENOR_WERROR=ON
  cmake --build "$dir" -j "$jobs"
  cmake --build "$dir" --target windows_packages
}

# A fresh prefix, with no prompt for the .NET and HTML engines nothing here
# needs, and a server that stays up between the programs: each would
# otherwise start one of its own, at seconds a program.
start_wine() {
  local dir=$1
  export WINEPREFIX="$here/$dir/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
  rm -rf "$WINEPREFIX"
  wineboot --init
  # The server wineboot started ends once its programs have; a server that
  # is already up would not take -p.
  wineserver -w
  wineserver -p
  # The first program started under the new server also starts wine's own
  # services, which keep the standard streams they inherit open as long as the
  # server lives: start them here, on no pipe of ctest's, or the first test's
  # output would never end.
  wineboot </dev/null >/dev/null 2>&1
  trap stop_wine EXIT
}

stop_wine() {
  wineserver -k 2>/dev/null || true
}

# The Qt-free suites, each test program run by ctest through wine; those that
# need a display run in the desktop checks.
run_windows_suites() {
  local dir=$1
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600 -LE display)
}

# kalvenor-replay.exe and kalvenor-solve.exe against the Linux programs.
compare_command_tools() {
  local dir=$1 linux=$2
  local corpus=$dir/corpus
  rm -rf "$corpus"
  mkdir -p "$corpus"
  "$linux/tests/step_script_corpus" "$corpus" 300
  bash tests/cross/compare_tools.sh "$linux/src/app" "$dir/src/app" "$corpus"
}

# The Chinese locale, for wine's own texts (the message boxes' 确定 / 取消).
ensure_chinese_locale() {
  locale -a 2>/dev/null | grep -i '^zh_CN.utf8$' >/dev/null && return 0
  local root=()
  [ "$(id -u)" -ne 0 ] && root=(sudo)
  "${root[@]}" sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  "${root[@]}" locale-gen >/dev/null
}

# The Win32 toolkit under wine on a virtual display (a prefix and a server of
# its own, bound to that display): the toolkit contract (the tests labelled
# "display"), then kalvenor.exe on a desktop, its picture kept as
# DIR/windows-smoke.png.
run_windows_desktop_checks() {
  local dir=$1
  ensure_chinese_locale
  bash tests/win32/desktop_test.sh "$dir"
}

# The installer, silently in and out under wine.
check_installer() {
  local dir=$1
  bash tests/cross/installer_check.sh "$dir"
}

timed() {
  local start=$SECONDS
  "$@"
  echo "== $1: $((SECONDS - start)) s"
}

case "${1:-}" in
  build)
    cross_build "${2:-build/win32}"
    ;;
  test)
    linux=${2:?usage: scripts/windows.sh test LINUX_BUILD [DIR]}
    dir=${3:-build/win32}
    timed cross_build "$dir"
    timed start_wine "$dir"
    timed run_windows_suites "$dir"
    timed compare_command_tools "$dir" "$linux"
    timed run_windows_desktop_checks "$dir"
    timed check_installer "$dir"
    ;;
  *)
    echo "usage: scripts/windows.sh build [DIR] | test LINUX_BUILD [DIR]" >&2
    exit 2
    ;;
esac
