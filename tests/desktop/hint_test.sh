#!/usr/bin/env bash
# Tile 100 at rest shows a dimmed caption; "提示" lights up two tiles in green
# and names them in the title, without playing them; the window answers while
# the solver searches.
source "$(dirname "$0")/session.sh"
desk_session_start

# How many pixels of colour R,G,B (ImageMagick's text form names some colours,
# so the numbers are matched) the screen shows inside the cell of tile
# N's home (the client area's grid).
cell_pixels_of() {
    local n=$1 colour=$2 x y w h
    read -r x y w h < <(desk_client_rect "$GAME_WIN")
    x=$((x + ((n - 1) % 10) * DESK_TILE_SIZE))
    y=$((y + ((n - 1) / 10) * DESK_TILE_SIZE))
    import -window root -crop "${DESK_TILE_SIZE}x${DESK_TILE_SIZE}+$x+$y" -depth 8 txt:- 2>/dev/null |
        grep -cF ": ($colour) " || true
}

cell_shows() {
    (($(cell_pixels_of "$1" "$2") > 10))
}

# Whether the cell of tile N's home is white all over, as it is once its tile
# is gone: a clearing removes its tile as the last step of the move, after
# the title is back, so a click before that would find the game busy.
cell_empty() {
    (($(cell_pixels_of "$1" "$WHITE") > 2400))
}

# Whether a grab of the board shows no pixel of colour R,G,B.
board_lacks() {
    local x y w h pixels
    read -r x y w h < <(desk_client_rect "$GAME_WIN")
    pixels=$(import -window root -crop "$((10 * DESK_TILE_SIZE))x$((10 * DESK_TILE_SIZE))+$x+$y" -depth 8 txt:-) ||
        return 1
    ! grep -qF ": ($1) " <<<"$pixels"
}

title_is_hint() {
    [[ $(desk_title "$GAME_WIN") == 提示：*对调 ]]
}

RESTING=215,175,215
MAGENTA=255,0,255
GREEN=0,220,0
WHITE=255,255,255

# Starts watching the board for the hint's green (tests/desktop/colour_grab:
# a shared-memory grab every two milliseconds, so the 300 ms the tiles stay
# lit are caught however slow this script runs); returns once it watches.
# The first settled grab of the board with the green is written to
# $DESK_WORK/lit.ppm.
watch_for_green() {
    local x y w h
    read -r x y w h < <(desk_client_rect "$GAME_WIN")
    "$COLOUR_GRAB" "$((10 * DESK_TILE_SIZE))x$((10 * DESK_TILE_SIZE))+$x+$y" "$GREEN" 20 "$DESK_TIMEOUT" \
        "$DESK_WORK/lit.ppm" >"$DESK_WORK/grab.out" 2>"$DESK_WORK/grab.err" &
    GRAB_PID=$!
    desk_track "$GRAB_PID"
    desk_wait "the screen watch to start" grep -q watching "$DESK_WORK/grab.out"
}

# Waits for the watch to end; fails unless it caught the green.
caught_green() {
    wait "$GRAB_PID" || desk_fail "no grab showed the hint's green: $(cat "$DESK_WORK/grab.err")"
}

# How many cells of the grid show the hint's green (more than 10 pixels of
# it) in the grab of the board $1: one pass over it, binned by cell.
lit_cells() {
    convert "$1" -depth 8 txt:- |
        awk -F'[,: ]+' -v size="$DESK_TILE_SIZE" -v green="($GREEN)" '
            index($0, ": " green " ") { ++count[int($2 / size) * 10 + int($1 / size)] }
            END { lit = 0; for (cell in count) if (count[cell] > 10) ++lit; print lit }'
}

desk_case "a hint lights up two tiles and names them, and plays nothing"
desk_game_start
watch_for_green
desk_menu 45 "${DESK_MENU_HINT[@]}"
desk_wait "the hint in the title" title_is_hint
desk_log "title: $(desk_title "$GAME_WIN")"
caught_green
shot=$DESK_WORK/lit.ppm
mkdir -p "$DESK_KEEP" && convert "$shot" "$DESK_KEEP/hint.png"
lit=$(lit_cells "$shot")
((lit == 2)) || desk_fail "$lit cells lit up green"
desk_wait "the title back" desk_has_title "$GAME_WIN" "$DESK_PROGRAM_TITLE"
desk_wait "the green gone" board_lacks "$GREEN"
desk_wait "tile 100 in magenta" cell_shows 100 "$MAGENTA"

desk_case "tile 100 rests with a dimmed caption"
desk_click_tile 100
desk_click_tile 90 # 100 + 90 clears 90; tile 100 takes its cell and rests
desk_wait "tile 100's dimmed caption in 90's cell" cell_shows 90 "$RESTING"
cell_shows 90 "$MAGENTA" && desk_fail "the resting tile still shows magenta"
desk_screenshot resting

desk_case "three clearings without it, and tile 100 is magenta again"
for pair in "1 2" "4 5" "11 12"; do
    read -r a b <<<"$pair"
    desk_click_tile "$a"
    desk_click_tile "$b"
    desk_wait "the equation of $a + $b" desk_title_is_equation
    desk_wait "the clearing of $a + $b to end" desk_has_title "$GAME_WIN" "$DESK_PROGRAM_TITLE"
    desk_wait "tile $((a + b)) gone" cell_empty "$((a + b))"
done
desk_wait "tile 100 in magenta again" cell_shows 90 "$MAGENTA"

desk_log "passed"
