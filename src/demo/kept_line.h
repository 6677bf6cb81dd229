#pragma once

// The winning line the last search found, kept so that a player who follows
// it gets the next hint, or an automatic finish, without another search. It
// applies wherever the board stands as the line's start or as some of its
// steps have left it; any other board has left the line, and it goes.

#include <optional>
#include <vector>

#include "solver/position.h"

namespace kalvenor {

class KeptLine {
public:
    void keep(const solver::Position& from, std::vector<solver::Step> steps);
    void drop();
    bool empty() const { return !from_; }

    // The steps still to play when `board` is where the line stands after
    // some of its steps (none played counts); nothing, and the line is
    // dropped, when the board has left it.
    std::vector<solver::Step> restFrom(const solver::Position& board);

private:
    std::optional<solver::Position> from_;
    std::vector<solver::Step> steps_;
};

}  // namespace kalvenor
