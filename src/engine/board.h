#pragma once

// The 100 tiles on the main window: building, lookup, the row-and-column test,
// swapping places and destroying. Tiles are controls copied from the hidden
// template; the engine holds their refs, one per live value, beside the
// position they draw, and every answer here comes from that position.

#include <string>
#include <vector>

#include "engine/game.h"
#include "rules/step_text.h"

namespace kalvenor {

inline constexpr int kTileCount = 100;
inline constexpr int kTileSize = 50;
inline constexpr int kGridSide = 10;

// Where buildBoard puts the tile of value k.
Point homeCell(int k);
// The grid cell a tile placed at `place` stands on, row by row from the top
// left (0 … 99); -1 off the grid or between cells.
int cellAt(Rect place);

// The place of the tile standing in `cell`.
Point cellPlace(int cell);

void buildBoard(Game& game);
// The live tiles of values lo … hi, smallest value first.
std::vector<TileRef> findTiles(const Game& game, int lo, int hi);
// The live tile of value v, or the null ref.
TileRef findTileByValue(const Game& game, int value);
// The value a live tile draws; 0 for any other ref.
int valueOf(const Game& game, TileRef tile);
void setEnabled(Game& game, TileRef tile, bool enabled);
// The tile goes from the window; a value still live on the board goes with it.
void destroyTile(Game& game, TileRef tile);
bool tileExists(const Game& game, TileRef tile);

}  // namespace kalvenor
