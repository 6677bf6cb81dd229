#!/usr/bin/env bash
# The committed PNGs of the icon are the SVG's renderings: render it again
# into a scratch folder and compare byte for byte.
# Usage: check_icon_pngs.sh SOURCE_DIR
set -euo pipefail
SOURCE_DIR=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
bash "$SOURCE_DIR/tools/render_icons.sh" "$WORK"
if ! diff -r "$SOURCE_DIR/data/icons/hicolor" "$WORK"; then
    echo "icon_pngs_match_svg: the PNGs under data/icons/hicolor differ from data/icons/kalvenor.svg;" \
         "run tools/render_icons.sh and commit them" >&2
    exit 1
fi
