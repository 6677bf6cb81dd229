#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR under an unusual prefix and checks
# the tree a distribution would ship: every program with its manual page,
# the sound module, the desktop entry and metainfo (each through its
# validator), the icon in every size, and each installed program answering
# --version from where it stands.
#
# Usage: check_installed_tree.sh BUILD_DIR APP_ID "PROGRAM;PROGRAM..."

set -euo pipefail

BUILD_DIR=$1
APP_ID=$2
IFS=';' read -r -a PROGRAMS <<<"$3"
PREFIX=/opt/kalvenor-check
ICON_SIZES=(16 22 24 32 48 64 128 256)

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0

fail() {
    echo "installed_tree: $*" >&2
    failures=$((failures + 1))
}

need() {
    [[ -f $1 ]] || fail "missing ${1#"$WORK"}"
}

DESTDIR=$WORK cmake --install "$BUILD_DIR" --prefix "$PREFIX" >"$WORK/install.log"
ROOT=$WORK$PREFIX
[[ -d $ROOT ]] || { echo "installed_tree: nothing installed under $PREFIX" >&2; exit 1; }

for program in "${PROGRAMS[@]}"; do
    [[ -x $ROOT/bin/$program ]] || fail "missing program bin/$program"
    pages=("$ROOT"/share/man/man[1-9]/"$program".[1-9])
    if [[ -f ${pages[0]} ]]; then
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "${pages[0]}" 2>&1 >/dev/null)
        [[ -z $warnings ]] || fail "manual of $program: $warnings"
    else
        fail "no manual page for $program"
    fi
    version=$("$ROOT/bin/$program" --version) || fail "$program --version failed"
    [[ $version == "$program (Kalvenor) "* ]] || fail "$program --version said: $version"
done

modules=("$ROOT"/lib*/kalvenor/kalvenor_sound.so "$ROOT"/lib*/*/kalvenor/kalvenor_sound.so)
found_module=
for m in "${modules[@]}"; do [[ -f $m ]] && found_module=$m; done
[[ -n $found_module ]] || fail "no sound module below lib"

desktop=$ROOT/share/applications/$APP_ID.desktop
metainfo=$ROOT/share/metainfo/$APP_ID.metainfo.xml
need "$desktop"
need "$metainfo"
[[ -f $desktop ]] && { desktop-file-validate "$desktop" || fail "desktop entry does not validate"; }
[[ -f $metainfo ]] && { appstreamcli validate --no-net --pedantic "$metainfo" >"$WORK/as.log" 2>&1 \
    || fail "metainfo does not validate: $(cat "$WORK/as.log")"; }

# The desktop entry's icon and program, and the metainfo's, are installed.
if [[ -f $desktop ]]; then
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [[ -x $ROOT/bin/$exec_program ]] || fail "desktop entry starts $exec_program, which is not installed"
    need "$ROOT/share/icons/hicolor/scalable/apps/$icon.svg"
    for size in "${ICON_SIZES[@]}"; do
        png=$ROOT/share/icons/hicolor/${size}x${size}/apps/$icon.png
        need "$png"
        [[ -f $png ]] && [[ $(file -b "$png") == "PNG image data, $size x $size,"* ]] \
            || fail "$png is not a $size x $size PNG"
    done
fi
if [[ -f $metainfo ]]; then
    for program in "${PROGRAMS[@]}"; do
        grep -q "<binary>$program</binary>" "$metainfo" || fail "metainfo does not provide $program"
    done
    grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" \
        || fail "metainfo does not launch $APP_ID.desktop"
fi

# Nothing beyond the share, bin and lib folders, and nothing in the build tree.
strays=$(cd "$ROOT" && find . -mindepth 1 -maxdepth 1 ! -name bin ! -name share ! -name 'lib*')
[[ -z $strays ]] || fail "unexpected top-level entries: $strays"
[[ -z $(find "$WORK" -path "$ROOT" -prune -o -type f ! -name '*.log' -print) ]] || fail "files installed outside the prefix"

[[ $failures -eq 0 ]] || exit 1
echo "installed_tree: $(find "$ROOT" -type f | wc -l) files under $PREFIX, all present and valid"
