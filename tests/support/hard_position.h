#pragma once

#include <vector>

#include "solver/position.h"

namespace kalvenor::testing {

// The steps, from the fresh board, of a position reached by seeded random
// clearing play that the search does not settle within 300 ms: a search from
// it is still running when a test cancels it or sends its events. A clearing
// step is at hand there.
std::vector<solver::Step> stepsToAHardPosition();

}  // namespace kalvenor::testing
