#pragma once

// Every step the player may take from a position: two clickable tiles on one
// row or column, the smaller value first.

#include <vector>

#include "solver/position.h"

namespace kalvenor::solver {

struct StepList {
    std::vector<Step> clearing;  // steps that clear a tile, the final pair included
    std::vector<Step> swapOnly;  // steps whose result tile is already gone
};

void legalSteps(const Position& position, StepList& out);
// The number of steps that clear a tile; quicker than listing them.
int clearingStepCount(const Position& position);

}  // namespace kalvenor::solver
