#pragma once

// Carries one tile across the board until it stands in line with another:
// each step exchanges the travelling tile with a tile in its row or column
// whose sum with it names no live tile, so nothing is cleared on the way.
// The tiles it passes shift by one cell each. Breadth first over the cells
// the travelling tile can reach, the first route to each cell kept: a route
// of many steps costs no more than one of few, where a search over every
// swap-only step would have to look at thousands of positions.

#include <optional>
#include <vector>

#include "solver/position.h"

namespace kalvenor::solver {

// The swap-only steps that bring `mover` onto a row or column of `partner`,
// the fewest found, at most `mostSteps`; none when no route exists or the
// two are already in line.
std::optional<std::vector<Step>>
travelIntoLine(const Position& position, int mover, int partner, int mostSteps);

}  // namespace kalvenor::solver
