#pragma once

// What a tile shows, read back through the toolkit as a player would see it:
// its caption taken as a decimal number. The in-memory toolkit fails a test
// that reads a destroyed tile.

#include "engine/game.h"
#include "platform/leading_integer.h"

namespace kalvenor {

inline int tileNumber(const Game& game, TileRef tile)
{
    return leadingInteger(game.tk.caption(tile));
}

}  // namespace kalvenor
