#pragma once

// The 100 tiles on the main window: building, lookup, the row-and-column test,
// swapping places and destroying. Tiles are controls copied from the hidden
// template; the engine holds only their refs.

#include <string>
#include <vector>

#include "engine/game.h"

namespace kalvenor {

inline constexpr int kTileCount = 100;
inline constexpr int kTileSize = 50;
inline constexpr int kGridSide = 10;

// Where buildBoard puts the tile of value k.
Point homeCell(int k);
// The grid cell a tile placed at `place` stands on, row by row from the top
// left (0 … 99); -1 off the grid or between cells.
int cellAt(Rect place);

// The caption of the tile of value k: "01" … "09", "10" … "100".
std::string tileCaption(int k);

void buildBoard(Game& game);
std::vector<TileRef> findTiles(const Game& game, int lo, int hi);
// The first live tile of value v, or the null ref.
TileRef findTileByValue(const Game& game, int value);
// The caption read as a decimal number.
int tileNumber(const Game& game, TileRef tile);
bool sameLine(const Game& game, TileRef a, TileRef b);
void exchangePlaces(Game& game, TileRef a, TileRef b);
void setEnabled(Game& game, TileRef tile, bool enabled);
void destroyTile(Game& game, TileRef tile);
bool tileExists(const Game& game, TileRef tile);

}  // namespace kalvenor
