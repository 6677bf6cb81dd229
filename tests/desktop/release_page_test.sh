#!/usr/bin/env bash
# 发布页... prints nothing on the terminal, whether the desktop's opener is
# missing or fails; KALVENOR_VERBOSE shows what the opener said.
source "$(dirname "$0")/session.sh"
desk_session_start

# A stand-in for the desktop's opener that fails as a desktop without a
# browser does, and leaves a mark that it ran.
make_failing_opener() {
    mkdir -p "$DESK_WORK/failing"
    cat >"$DESK_WORK/failing/xdg-open" <<SCRIPT
#!/bin/sh
echo "xdg-open: no method available for opening '\$1'" >&2
touch "$DESK_WORK/opener-ran"
exit 3
SCRIPT
    chmod +x "$DESK_WORK/failing/xdg-open"
}

# Chooses 发布页..., then opens the popup again: it opens only once the
# handler has returned.
open_release_page() {
    desk_menu 45 "${DESK_MENU_RELEASE_PAGE[@]}"
    desk_menu 45 Escape
}

check_silent() {
    [[ ! -s $DESK_WORK/game.out ]] || desk_fail "the game printed: $(desk_game_output)"
}

make_failing_opener

desk_case "no opener on the path: nothing printed"
mkdir -p "$DESK_WORK/empty"
DESK_GAME_ENV=(PATH="$DESK_WORK/empty")
desk_game_start
open_release_page
check_silent
desk_game_stop

desk_case "an opener that fails: nothing printed"
DESK_GAME_ENV=(PATH="$DESK_WORK/failing:$PATH")
desk_game_start
open_release_page
desk_wait "the opener to run" test -e "$DESK_WORK/opener-ran"
check_silent
desk_game_stop

desk_case "KALVENOR_VERBOSE=1: the opener's complaint is shown"
rm -f "$DESK_WORK/opener-ran"
DESK_GAME_ENV=(KALVENOR_VERBOSE=1 PATH="$DESK_WORK/failing:$PATH")
desk_game_start
open_release_page
desk_wait "the opener's complaint on the terminal" grep -q 'no method available' "$DESK_WORK/game.out"

desk_log "passed"
