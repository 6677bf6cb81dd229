#pragma once

// Setting a board up for a test without playing to it: two tiles exchange
// their cells on the engine's board and on the window at once, as a swap
// leaves them once its glide has ended.

#include <cstdint>

#include "engine/board.h"

namespace kalvenor {

inline void exchangePlaces(Game& game, TileRef a, TileRef b)
{
    const int first = valueOf(game, a);
    const int second = valueOf(game, b);
    if (first == 0 || second == 0 || first == second)
        return;
    game.position.exchange({static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)});
    for (const int value : {first, second}) {
        const Point place = cellPlace(game.position.cellOf(value));
        game.tk.move(findTileByValue(game, value), place.x, place.y);
    }
}

}  // namespace kalvenor
