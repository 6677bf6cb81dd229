#!/usr/bin/env bash
# A normal run prints nothing on the terminal: not Qt's complaint about a
# missing XDG_RUNTIME_DIR, not the desktop's opener that 发布页... starts,
# whatever it complains about. KALVENOR_VERBOSE shows such diagnostics.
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

# Whether the game's output holds Qt's complaint about the runtime folder.
runtime_dir_warned() {
    grep -q 'XDG_RUNTIME_DIR' "$DESK_WORK/game.out"
}

desk_case "no complaint about a missing XDG_RUNTIME_DIR"
DESK_GAME_ENV=(-u XDG_RUNTIME_DIR)
desk_game_start
[[ ! -s $DESK_WORK/game.out ]] || desk_fail "the game printed: $(cat "$DESK_WORK/game.out")"
desk_game_stop

desk_case "KALVENOR_VERBOSE shows it"
DESK_GAME_ENV=(-u XDG_RUNTIME_DIR KALVENOR_VERBOSE=1)
desk_game_start
desk_wait "the complaint about XDG_RUNTIME_DIR" runtime_dir_warned
desk_game_stop
DESK_GAME_ENV=()

desk_case "the release page's opener stays off the terminal"
desk_game_start
desk_menu 45 "${DESK_MENU_RELEASE_PAGE[@]}" # 发布页...
desk_wait "the opener to run" test -s "$DESK_WORK/opened"
grep -q '^https\?://' "$DESK_WORK/opened" || desk_fail "the opener got $(cat "$DESK_WORK/opened")"
[[ ! -s $DESK_WORK/game.out ]] || desk_fail "the game printed: $(cat "$DESK_WORK/game.out")"

desk_log "passed"
