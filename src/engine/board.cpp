#include "engine/board.h"

#include <string>

#include "platform/leading_integer.h"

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

std::string tileCaption(int k)
{
    const std::string digits = std::to_string(k);
    return k < 10 ? "0" + digits : digits;
}

void buildBoard(Game& game)
{
    Toolkit& tk = game.tk;
    // The window is gone while the program winds down: nothing to copy from.
    if (!tk.exists(tk.tileTemplate()))
        return;
    int x = 0;
    int y = 0;
    for (int k = 1; k <= kTileCount; ++k) {
        const TileRef tile = makeTile(tk, k, x, y);
        // The next place is measured from the tile itself (it is square).
        const Rect placed = tk.geometry(tile);
        x = placed.left + placed.height;
        if (endsRow(std::to_string(k))) {
            x = 0;
            y = placed.top + placed.height;
        }
    }
}

std::vector<TileRef> findTiles(const Game& game, int lo, int hi)
{
    const Toolkit& tk = game.tk;
    std::vector<TileRef> tiles;
    for (const Ref control : tk.findControls(tk.mainWindow(), lo, hi)) {
        // The template and the step box carry empty tags; never hand them out
        // as tiles, whatever range is asked for.
        if (control == tk.tileTemplate() || control == tk.stepBox())
            continue;
        tiles.push_back(control);
    }
    return tiles;
}

TileRef findTileByValue(const Game& game, int value)
{
    const std::vector<TileRef> tiles = findTiles(game, value, value);
    return tiles.empty() ? TileRef{} : tiles.front();
}

int tileNumber(const Game& game, TileRef tile)
{
    return leadingInteger(game.tk.caption(tile));
}

bool sameLine(const Game& game, TileRef a, TileRef b)
{
    const Rect ra = game.tk.geometry(a);
    const Rect rb = game.tk.geometry(b);
    return ra.left == rb.left || ra.top == rb.top;
}

void exchangePlaces(Game& game, TileRef a, TileRef b)
{
    const Rect ra = game.tk.geometry(a);
    const Rect rb = game.tk.geometry(b);
    game.tk.move(a, rb.left, rb.top);
    game.tk.move(b, ra.left, ra.top);
}

void setEnabled(Game& game, TileRef tile, bool enabled)
{
    game.tk.setEnabled(tile, enabled);
}

void destroyTile(Game& game, TileRef tile)
{
    game.tk.destroy(tile);
}

bool tileExists(const Game& game, TileRef tile)
{
    return !tile.isNull() && game.tk.exists(tile);
}

}  // namespace kalvenor
