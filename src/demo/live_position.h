#pragma once

// The board on the window as the solver sees it: the value in each cell and
// how long tile 100 still rests.

#include <optional>

#include "engine/game.h"
#include "solver/position.h"

namespace kalvenor {

// Nothing when the tiles do not stand on the grid (a move is under way).
std::optional<solver::Position> livePosition(const Game& game);

}  // namespace kalvenor
