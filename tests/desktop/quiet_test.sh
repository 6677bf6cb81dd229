#!/usr/bin/env bash
# A normal run prints nothing on the terminal: not even the desktop's opener
# that 发布页... starts, whatever it complains about.
source "$(dirname "$0")/session.sh"
desk_session_start

# An opener that complains on both its outputs, then leaves a mark.
mkdir -p "$DESK_WORK/bin"
cat >"$DESK_WORK/bin/xdg-open" <<OPENER
#!/bin/sh
echo "opener: no browser for \$1"
echo "opener: giving up" >&2
echo "\$1" >"$DESK_WORK/opened"
OPENER
chmod +x "$DESK_WORK/bin/xdg-open"
export PATH="$DESK_WORK/bin:$PATH"

desk_case "the release page's opener stays off the terminal"
desk_game_start
desk_menu 45 "${DESK_MENU_RELEASE_PAGE[@]}" # 发布页...
desk_wait "the opener to run" test -s "$DESK_WORK/opened"
grep -q '^https\?://' "$DESK_WORK/opened" || desk_fail "the opener got $(cat "$DESK_WORK/opened")"
[[ ! -s $DESK_WORK/game.out ]] || desk_fail "the game printed: $(cat "$DESK_WORK/game.out")"

desk_log "passed"
