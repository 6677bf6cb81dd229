#!/usr/bin/env bash
# Installs what is missing, builds, and then starts the game or runs the tests.
#   scripts/kalvenor.sh run    build and start the game
#   scripts/kalvenor.sh test   build twice (warnings as errors; sanitizers) and run every test headless,
#                              then build the Debian package, install, run and remove it
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
jobs=$(nproc 2>/dev/null || echo 2)

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  fonts-noto-cjk python3-fonttools
  clang clang-format libclang-rt-14-dev
  xvfb xauth xdotool x11-utils libx11-dev libxext-dev
  libxcb1-dev
  openbox trayer pulseaudio pulseaudio-utils imagemagick qt6-translations-l10n
  weston qt6-wayland
  dpkg-dev file man-db desktop-file-utils appstream librsvg2-bin
  libxcb1-dev
  g++-mingw-w64-x86-64-posix wine wine64 nsis locales
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local apt=(apt-get)
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      apt=(sudo apt-get)
    else
      echo "Please run as root: apt-get update && apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
  fi
  "${apt[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
}

# The Chinese locale, for wine's own texts (the message boxes' 确定 / 取消).
ensure_chinese_locale() {
  locale -a 2>/dev/null | grep -i '^zh_CN.utf8$' >/dev/null && return 0
  local root=()
  [ "$(id -u)" -ne 0 ] && root=(sudo)
  "${root[@]}" sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  "${root[@]}" locale-gen >/dev/null
}

# The Windows toolkit under wine on a virtual display: the toolkit contract
# (the Windows build's tests labelled "display"), then kalvenor.exe on a
# desktop, its picture kept as build/win32/windows-smoke.png.
run_win32_desktop_tests() {
  local dir=$1
  ensure_chinese_locale
  bash tests/win32/desktop_test.sh "$dir"
}

run_suite() {
  local dir=$1
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 600)
}

case "${1:-}" in
  run)
    install_missing
    configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DKALVENOR_TESTS=OFF
    exec build/release/src/app/kalvenor
    ;;
  test)
    install_missing
    bash scripts/format.sh check
    configure_and_build build/ci-werror -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVENOR_WERROR=ON -DKALVENOR_BENCH=ON
    run_suite build/ci-werror
    configure_and_build build/ci-asan -DCMAKE_BUILD_TYPE=Debug -DKALVENOR_WERROR=ON -DKALVENOR_SANITIZE=ON -DKALVENOR_FUZZ=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions="$here/scripts/lsan.supp":print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_suite build/ci-asan
    bash scripts/package_check.sh build/ci-werror
    configure_and_build build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVENOR_WERROR=ON
    run_win32_desktop_tests build/win32
    ;;
  *)
    echo "usage: scripts/kalvenor.sh run|test" >&2
    exit 2
    ;;
esac
