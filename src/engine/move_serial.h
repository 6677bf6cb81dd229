#pragma once

// Whether a move that started with `serial` has been overtaken while it
// waited: a new game began (the serial moved on) or the program is ending.
// Such a move, and every effect of it, touches nothing more.

#include <cstdint>

#include "engine/game.h"

namespace kalvenor {

inline bool overtaken(const Game& game, std::uint64_t serial)
{
    return game.engine.moveSerial != serial || game.tk.quitRequested();
}

}  // namespace kalvenor
