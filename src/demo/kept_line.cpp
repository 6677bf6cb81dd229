/*
 * Finds how far a winning line has been followed by replaying it from its start until the replay
 * equals the given board.
 */
#include "demo/kept_line.h"

#include <utility>

namespace kalvenor {

void KeptLine::keep(const solver::Position& from, std::vector<solver::Step> steps)
{
    if (steps.empty()) {
        drop();
        return;
    }
    from_ = from;
    steps_ = std::move(steps);
}

void KeptLine::drop()
{
    from_.reset();
    steps_.clear();
}

std::vector<solver::Step> KeptLine::restFrom(const solver::Position& board)
{
    if (!from_)
        return {};
    solver::Position along = *from_;
    // The board after the last step is not compared: with 3 steps, only those after 0, 1 and 2
    // are.
    for (std::size_t played = 0; played < steps_.size(); ++played) {
        if (along == board)
            return {steps_.begin() + static_cast<std::ptrdiff_t>(played), steps_.end()};
        if (!along.legal(steps_[played]))
            break;
        along.play(steps_[played]);
    }
    drop();
    return {};
}

}  // namespace kalvenor
