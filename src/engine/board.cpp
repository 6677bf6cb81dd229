#include "engine/board.h"

#include <algorithm>
#include <string>

namespace kalvenor {

namespace {

// A tile whose value text ends in "0" closes its row of ten.
bool endsRow(const std::string& valueText)
{
    return !valueText.empty() && valueText.back() == '0';
}

// One copy of the template, placed, captioned and tagged before it shows.
TileRef makeTile(Toolkit& tk, int value, int left, int top)
{
    const TileRef tile = tk.copyControl(tk.tileTemplate());
    tk.move(tile, left, top);
    tk.setCaption(tile, tileCaption(value));
    tk.setTag(tile, std::to_string(value));
    tk.setVisible(tile, true);
    return tile;
}

}  // namespace

Point homeCell(int k)
{
    return {kTileSize * ((k - 1) % kGridSide), kTileSize * ((k - 1) / kGridSide)};
}

int cellAt(Rect place)
{
    const Point origin = homeCell(1);
    const int dx = place.left - origin.x;
    const int dy = place.top - origin.y;
    if (dx < 0 || dy < 0 || dx % kTileSize != 0 || dy % kTileSize != 0)
        return -1;
    const int column = dx / kTileSize;
    const int row = dy / kTileSize;
    if (column >= kGridSide || row >= kGridSide)
        return -1;
    return row * kGridSide + column;
}

Point cellPlace(int cell)
{
    return homeCell(cell + 1);
}

void buildBoard(Game& game)
{
    Toolkit& tk = game.tk;
    // The window is gone while the program winds down: nothing to copy from.
    if (!tk.exists(tk.tileTemplate()))
        return;
    int x = 0;
    int y = 0;
    game.tiles.clear();
    for (int k = 1; k <= kTileCount; ++k) {
        const TileRef tile = makeTile(tk, k, x, y);
        game.tiles.link(k, tile);
        // The next place is measured from the tile itself (it is square).
        const Rect placed = tk.geometry(tile);
        x = placed.left + placed.height;
        if (endsRow(std::to_string(k))) {
            x = 0;
            y = placed.top + placed.height;
        }
    }
    game.position = rules::Position::fresh();
}

std::vector<TileRef> findTiles(const Game& game, int lo, int hi)
{
    std::vector<TileRef> tiles;
    for (int value = std::max(lo, 1); value <= std::min(hi, kTileCount); ++value) {
        if (const TileRef tile = findTileByValue(game, value); !tile.isNull())
            tiles.push_back(tile);
    }
    return tiles;
}

TileRef findTileByValue(const Game& game, int value)
{
    if (!game.position.live(value))
        return TileRef{};
    const TileRef tile = game.tiles.tile(value);
    // The window may be gone with its tiles while the program winds down.
    return tileExists(game, tile) ? tile : TileRef{};
}

int valueOf(const Game& game, TileRef tile)
{
    if (tile.isNull())
        return 0;
    const int value = game.tiles.value(tile);
    return value != 0 && game.position.live(value) ? value : 0;
}

void setEnabled(Game& game, TileRef tile, bool enabled)
{
    game.tk.setEnabled(tile, enabled);
}

void destroyTile(Game& game, TileRef tile)
{
    if (const int value = valueOf(game, tile); value != 0)
        game.position.removeTile(value);
    game.tk.destroy(tile);
}

bool tileExists(const Game& game, TileRef tile)
{
    return !tile.isNull() && game.tk.exists(tile);
}

}  // namespace kalvenor
