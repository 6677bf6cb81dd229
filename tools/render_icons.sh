#!/usr/bin/env bash
# Renders the program's icon, data/icons/kalvenor.svg, into the PNG sizes of
# the hicolor theme: data/icons/hicolor/NxN/apps/kalvenor.png.
#
# Usage: tools/render_icons.sh [OUTPUT_DIR]
#   OUTPUT_DIR defaults to data/icons/hicolor in the source tree. Run it after
#   changing the SVG and commit the PNGs; the suite's icon test renders them
#   again into a scratch folder and compares.
#
# Needs rsvg-convert (package librsvg2-bin).

set -euo pipefail

SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SVG=$SOURCE_DIR/data/icons/kalvenor.svg
OUTPUT_DIR=${1:-$SOURCE_DIR/data/icons/hicolor}
# Keep in step with KALVENOR_ICON_SIZES in cmake/Install.cmake.
SIZES=(16 22 24 32 48 64 128 256)

command -v rsvg-convert >/dev/null || { echo "render_icons.sh: rsvg-convert is not installed" >&2; exit 1; }

for size in "${SIZES[@]}"; do
    folder=$OUTPUT_DIR/${size}x${size}/apps
    mkdir -p "$folder"
    rsvg-convert --width "$size" --height "$size" "$SVG" --output "$folder/kalvenor.png"
done
