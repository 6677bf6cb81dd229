#!/usr/bin/env bash
# The Debian package from end to end, on this machine: build it with CPack,
# hold it to lintian (any error or warning fails), install it with apt, check the installed desktop entry and metainfo with
# their validators, start the installed game under Xvfb until its window maps
# and a click has loaded the sound module from the installed library folder,
# replay a recorded winning game with the installed kalvenor-replay, remove
# the package and check that none of its files is left.
#
# Usage: scripts/package_check.sh BUILD_DIR
# Needs root (or sudo) for apt, lintian, Xvfb, xdotool, x11-utils.

set -euo pipefail

SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=$(cd "${1:?usage: package_check.sh BUILD_DIR}" && pwd)
PACKAGE=kalvenor
APP_ID=org.example.kalvenor
MODULE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)/kalvenor
SOLUTION=$SOURCE_DIR/fuzz/corpus/solution3
WINDOW_TIMEOUT_SECONDS=20
MODULE_TIMEOUT_SECONDS=10

fail() {
    echo "package_check.sh: $*" >&2
    exit 1
}

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || fail "needs root or sudo to install the package"
    as_root=(sudo)
fi
apt_get() {
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -y -qq "$@"
}

WORK=$(mktemp -d)
XVFB_PID=
GAME_PID=
INSTALLED=
clean_up() {
    stop_pid "$GAME_PID"
    stop_pid "$XVFB_PID"
    # A check that failed halfway leaves no package behind.
    [[ -z $INSTALLED ]] || apt_get purge "$PACKAGE" >/dev/null 2>&1 || true
    rm -rf "$WORK"
}
trap clean_up EXIT
# shellcheck source=xvfb_session.sh
source "$SOURCE_DIR/scripts/xvfb_session.sh"

START_SECONDS=$SECONDS
step() {
    echo "package_check.sh: [$((SECONDS - START_SECONDS))s] $*"
}

build_package() {
    (cd "$BUILD_DIR" && cpack -G DEB -B "$WORK/package" >"$WORK/cpack.log" 2>&1) \
        || fail "cpack failed: $(tail -n 20 "$WORK/cpack.log")"
    DEB=$(ls "$WORK"/package/${PACKAGE}_*.deb)
    step "built $(basename "$DEB") ($(du -k "$DEB" | cut -f1) KiB), depends on: $(dpkg-deb -f "$DEB" Depends)"
}

# Errors and warnings fail (an overridden tag shows as O:, with the reason the
# package gives for it); the whole of what lintian says at --info --pedantic
# is shown, and README.md says why each tag that stays stays.
check_with_lintian() {
    command -v lintian >/dev/null || fail "lintian is not installed"
    # (It warns on stderr that it runs as root.)
    lintian --info --pedantic --show-overrides "$DEB" >"$WORK/lintian.log" 2>"$WORK/lintian.err" \
        || [[ $? -eq 2 ]] || fail "lintian could not check the package: $(cat "$WORK/lintian.err")"
    ! grep -q '^[EW]: ' "$WORK/lintian.log" || fail "lintian found errors or warnings: $(grep '^[EW]: ' "$WORK/lintian.log")"
    step "lintian: no error or warning; at --info --pedantic it says:"
    grep -E '^[A-Z]: ' "$WORK/lintian.log" | grep -v '^N: ' | sed 's/^/    /' || echo "    (nothing)"
}

install_package() {
    # A package left by an interrupted run goes first.
    if dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q 'ok installed'; then
        apt_get purge "$PACKAGE" >/dev/null
    fi
    apt_get install --no-install-recommends "$DEB" >"$WORK/apt.log" 2>&1 \
        || fail "apt could not install the package: $(tail -n 20 "$WORK/apt.log")"
    INSTALLED=1
    dpkg-query -L "$PACKAGE" | while read -r path; do if [[ -f $path ]]; then echo "$path"; fi; done >"$WORK/files"
    step "installed $(wc -l <"$WORK/files") files"
}

check_installed_metadata() {
    desktop-file-validate "/usr/share/applications/$APP_ID.desktop" || fail "installed desktop entry is not valid"
    appstreamcli validate --no-net "/usr/share/metainfo/$APP_ID.metainfo.xml" >"$WORK/as.log" 2>&1 \
        || fail "installed metainfo is not valid: $(cat "$WORK/as.log")"
    local icon
    icon=$(sed -n 's/^Icon=//p' "/usr/share/applications/$APP_ID.desktop")
    [[ -f /usr/share/icons/hicolor/scalable/apps/$icon.svg && -f /usr/share/icons/hicolor/48x48/apps/$icon.png ]] \
        || fail "the desktop entry's icon $icon is not installed"
    [[ -f /usr/share/doc/$PACKAGE/copyright && -f /usr/share/doc/$PACKAGE/changelog.gz ]] \
        || fail "no copyright file or changelog in /usr/share/doc/$PACKAGE"
    local path programs=()
    while read -r path; do
        man -w "$(basename "$path")" >/dev/null 2>&1 || fail "no manual for $path"
        "$path" --version >/dev/null || fail "$path --version failed"
        programs+=("$path")
    done < <(grep -E '^/usr/(bin|games)/' "$WORK/files")
    # The desktop entry names the game without its folder: a user's PATH
    # (login.defs) finds it in /usr/games.
    local exec_program user_path
    exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "/usr/share/applications/$APP_ID.desktop")
    user_path=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' /etc/login.defs)
    [[ $(PATH=${user_path:-/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games} command -v "$exec_program") \
        == /usr/games/kalvenor ]] || fail "the desktop entry's $exec_program is not /usr/games/kalvenor on a user's PATH"
    step "desktop entry, metainfo, icon, copyright, changelog in place and valid; manuals and --version for:" "${programs[@]}"
}

# The installed game maps its window; a click on tile 1 plays a clip, which
# loads the sound module: it must come from the installed library folder.
start_installed_game() {
    start_xvfb
    prepare_first_run_mark
    QT_QPA_PLATFORM=xcb /usr/games/kalvenor >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    local window
    window=$(timeout "$WINDOW_TIMEOUT_SECONDS" xdotool search --sync --onlyvisible --pid "$GAME_PID" | head -n1) \
        || fail "the installed game mapped no window within ${WINDOW_TIMEOUT_SECONDS}s: $(head -c 500 "$WORK/game.log")"
    step "installed game mapped window $window"
    xdotool mousemove --window "$window" 25 25 click 1
    local module=
    for _ in $(seq $((MODULE_TIMEOUT_SECONDS * 20))); do
        module=$(grep -o '/[^ ]*/kalvenor_sound\.so$' "/proc/$GAME_PID/maps" | head -n1) && break
        sleep 0.05
    done
    [[ -n $module ]] || fail "the installed game loaded no sound module after a click"
    [[ $(realpath "$module") == "$MODULE_DIR/kalvenor_sound.so" ]] \
        || fail "the installed game took its sound module from $module, not from $MODULE_DIR"
    step "sound module loaded from $module"
    # Esc closes on the key's press; its release would find the window gone.
    xdotool keydown --window "$window" Escape
    local status=0
    timeout 10 tail --pid "$GAME_PID" -f /dev/null || fail "the game did not end on Esc"
    wait "$GAME_PID" || status=$?
    GAME_PID=
    [[ $status -eq 0 ]] || fail "the game ended with status $status: $(head -c 500 "$WORK/game.log")"
}

replay_recorded_win() {
    local report
    report=$(/usr/bin/kalvenor-replay --encoding gbk "$SOLUTION") || fail "kalvenor-replay failed"
    grep -q '您已消去全部方格，获得了最终的胜利！！！' <<<"$report" \
        || fail "the recorded win did not end in victory: $(tail -n 5 <<<"$report")"
    step "installed kalvenor-replay replayed $(basename "$SOLUTION") to the win"
}

remove_package() {
    apt_get purge "$PACKAGE" >"$WORK/apt-remove.log" 2>&1 || fail "apt could not remove the package"
    INSTALLED=
    if dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q 'ok installed'; then
        fail "still installed after removal"
    fi
    local left
    left=$(while read -r path; do if [[ -e $path ]]; then echo "$path"; fi; done <"$WORK/files")
    [[ -z $left ]] || fail "left after removal: $left"
    [[ ! -e $MODULE_DIR ]] || fail "$MODULE_DIR left after removal"
    step "removed; none of its $(wc -l <"$WORK/files") files is left"
}

build_package
check_with_lintian
install_package
check_installed_metadata
start_installed_game
replay_recorded_win
remove_package
