#!/usr/bin/env bash
# The sources' layout, kept by clang-format and the rules in .clang-format.
#   scripts/format.sh check   lists the files whose layout differs; fails if any
#   scripts/format.sh apply   rewrites them in place
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

formatter=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$formatter" ]; then
  echo "clang-format not found (apt-get install clang-format)" >&2
  exit 2
fi

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')

case "${1:-}" in
  check)
    differing=()
    for f in "${files[@]}"; do
      if ! "$formatter" --dry-run --Werror "$f" >/dev/null 2>&1; then
        differing+=("$f")
      fi
    done
    if [ ${#differing[@]} -gt 0 ]; then
      printf 'not formatted: %s\n' "${differing[@]}" >&2
      exit 1
    fi
    echo "all ${#files[@]} sources formatted"
    ;;
  apply)
    "$formatter" -i "${files[@]}"
    ;;
  *)
    echo "usage: scripts/format.sh check|apply" >&2
    exit 2
    ;;
esac
