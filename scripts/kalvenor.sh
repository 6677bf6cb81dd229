#!/usr/bin/env bash
# Installs what is missing, builds, and then starts the game or runs the tests.
#   scripts/kalvenor.sh run    build and start the game
#   scripts/kalvenor.sh test   build twice (warnings as errors; sanitizers) and run every test headless,
#                              then build the Debian package, install, run and remove it, and last
#                              cross-build the Windows programs and check them under wine
#                              (scripts/windows.sh)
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
  dpkg-dev file man-db desktop-file-utils appstream librsvg2-bin lintian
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
    bash scripts/windows.sh test build/ci-werror build/win32
    ;;
  *)
    echo "usage: scripts/kalvenor.sh run|test" >&2
    exit 2
    ;;
esac
