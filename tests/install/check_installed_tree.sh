#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR under an unusual prefix and checks
# the tree a distribution would ship: every program with its compressed
# manual page (the game in games/, the tools in bin/), the sound module, the
# copyright file, changelog and lintian overrides, the desktop entry and metainfo (each through
# its validator), the icon in every size, and each installed program
# answering --version from where it stands.
#
# Usage: check_installed_tree.sh BUILD_DIR APP_ID "PROGRAM;PROGRAM..." MODULE_DIR

set -euo pipefail

BUILD_DIR=$1
APP_ID=$2
IFS=';' read -r -a PROGRAMS <<<"$3"
MODULE_DIR=$4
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

# The game stands with the games, the tools with the other programs.
program_dir() {
    if [[ $1 == kalvenor ]]; then echo games; else echo bin; fi
}

for program in "${PROGRAMS[@]}"; do
    dir=$(program_dir "$program")
    [[ -x $ROOT/$dir/$program ]] || fail "missing program $dir/$program"
    pages=("$ROOT"/share/man/man[1-9]/"$program".[1-9].gz)
    if [[ -f ${pages[0]} ]]; then
        gzip -dc "${pages[0]}" | gzip -9n | cmp -s - "${pages[0]}" \
            || fail "manual of $program is not compressed with gzip -9n"
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "${pages[0]}" 2>&1 >/dev/null)
        [[ -z $warnings ]] || fail "manual of $program: $warnings"
    else
        fail "no compressed manual page for $program"
    fi
    version=$("$ROOT/$dir/$program" --version) || fail "$program --version failed"
    [[ $version == "$program (Kalvenor) "* ]] || fail "$program --version said: $version"
done

need "$ROOT/$MODULE_DIR/kalvenor_sound.so"

doc=$ROOT/share/doc/kalvenor
need "$doc/copyright"
need "$doc/changelog.gz"
need "$ROOT/share/lintian/overrides/kalvenor"
if [[ -f $doc/copyright ]]; then
    grep -q '^License: MIT$' "$doc/copyright" || fail "the copyright file does not give the MIT licence"
    ! grep -q '@[A-Z_]*@' "$doc/copyright" || fail "the copyright file keeps a placeholder"
fi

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
    [[ -x $ROOT/$(program_dir "$exec_program")/$exec_program ]] \
        || fail "desktop entry starts $exec_program, which is not installed"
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

# Nothing beyond the share, games, bin and lib folders, and nothing in the build tree.
strays=$(cd "$ROOT" && find . -mindepth 1 -maxdepth 1 ! -name bin ! -name games ! -name share ! -name lib)
[[ -z $strays ]] || fail "unexpected top-level entries: $strays"
[[ -z $(find "$WORK" -path "$ROOT" -prune -o -type f ! -name '*.log' -print) ]] || fail "files installed outside the prefix"

[[ $failures -eq 0 ]] || exit 1
echo "installed_tree: $(find "$ROOT" -type f | wc -l) files under $PREFIX, all present and valid"
