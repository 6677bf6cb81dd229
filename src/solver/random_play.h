#pragma once

// Seeded random play from the fresh board, where the benchmarks and the tests
// get their positions from.

#include <cstdint>
#include <random>
#include <vector>

#include "solver/position.h"

namespace kalvenor::solver {

// Up to `length` clearing steps from the fresh board, each chosen at random
// among those after which a win can still follow at a glance (tile 100 not
// cleared early, a final pair left) and that do not win. Fewer when no such
// step is left.
std::vector<Step> hopefulClearingPlay(std::mt19937& random, int length);

// `count` positions drawn from one seed, each after 10 to 90 steps of
// hopeful clearing play from the fresh board: the solver benchmark's
// positions, and those the tests take from it.
std::vector<Position> hopefulPositions(std::uint32_t seed, int count);

// `count` positions drawn from one seed by wandering play: from the fresh
// board, 10 to 90 steps, each chosen uniformly among the clearing steps, or
// one time in eight among the swap-only steps; a step that would win ends
// the play before it. It walks into positions that cannot be won too, and
// those the hopeful play above never reaches.
std::vector<Position> wanderingPositions(std::uint32_t seed, int count);

}  // namespace kalvenor::solver
