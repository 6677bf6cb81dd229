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

title_is_hint() {
    [[ $(desk_title "$GAME_WIN") == 提示：*对调 ]]
}

RESTING=215,175,215
MAGENTA=255,0,255
GREEN=0,220,0

# Grabs the screen until a grab shows the hint's green; its file name.
grab_lit() {
    local shot=$DESK_WORK/lit.png
    for _ in $(seq 1 40); do
        import -window root "$shot"
        if (($(convert "$shot" -depth 8 txt:- | grep -cF ": ($GREEN) " || true) > 20)); then
            echo "$shot"
            return 0
        fi
    done
    return 1
}

# How many cells of the grid show the hint's green in the grab $1.
lit_cells() {
    local shot=$1 x y w h n count=0
    read -r x y w h < <(desk_client_rect "$GAME_WIN")
    for n in $(seq 1 100); do
        if (($(convert "$shot" -crop "${DESK_TILE_SIZE}x${DESK_TILE_SIZE}+$((x + ((n - 1) % 10) * DESK_TILE_SIZE))+$((y + ((n - 1) / 10) * DESK_TILE_SIZE))" -depth 8 txt:- | grep -cF ": ($GREEN) " || true) > 10)); then
            count=$((count + 1))
        fi
    done
    echo "$count"
}

desk_case "a hint lights up two tiles and names them, and plays nothing"
desk_game_start
desk_menu 45 "${DESK_MENU_HINT[@]}"
desk_wait "the hint in the title" title_is_hint
desk_log "title: $(desk_title "$GAME_WIN")"
shot=$(grab_lit) || desk_fail "no grab showed the hint's green"
mkdir -p "$DESK_KEEP" && cp "$shot" "$DESK_KEEP/hint.png"
lit=$(lit_cells "$shot")
((lit == 2)) || desk_fail "$lit cells lit up green"
desk_wait "the title back" desk_has_title "$GAME_WIN" "$DESK_PROGRAM_TITLE"
desk_wait "the green gone" bash -c "! import -window root -depth 8 txt:- 2>/dev/null | grep -qF ': ($GREEN) '"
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
done
desk_wait "tile 100 in magenta again" cell_shows 90 "$MAGENTA"

desk_log "passed"
