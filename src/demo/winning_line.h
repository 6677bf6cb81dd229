#pragma once

// Asks the solver for a winning line from a position, preferring one whose
// first step starts from a tile the player has already selected. Plain C++:
// it runs on a worker thread and touches no toolkit.

#include <atomic>
#include <chrono>
#include <vector>

#include "solver/position.h"
#include "solver/search.h"

namespace kalvenor {

struct WinningLineRequest {
    solver::Position start = solver::Position::fresh();
    // The value of the tile selected as the first of a pair, 0 for none.
    int selected = 0;
    std::chrono::milliseconds timeLimit{5000};
    // A winning line from `start` already found: no search of the whole
    // board, only of the selected tile's steps when the line does not
    // start from it.
    std::vector<solver::Step> known;
};

struct WinningLine {
    solver::Verdict verdict = solver::Verdict::Unknown;
    // The winning continuation; with a selection that starts one, its first
    // step names the selected tile first.
    std::vector<solver::Step> steps;
    // Only with a selection and a win: whether the line starts from it, and
    // when not, whether none can (proved) or none was found in time.
    bool fromSelected = false;
    bool selectedProvedLost = false;
};

WinningLine findWinningLine(const WinningLineRequest& request, const std::atomic<bool>* cancel);

// Whether findWinningLine answers the request without searching: a known
// line, and no selection it would have to search for.
bool answersAtOnce(const WinningLineRequest& request);

}  // namespace kalvenor
