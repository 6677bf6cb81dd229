/*
 * Searches breadth first over the cells one tile can reach by exchanges that clear nothing, and
 * returns the steps to the first stop in line with its partner. Stops are queued in one growing
 * vector, each with its own board and its parent's index, from which the route is read back.
 */
#include "solver/tile_travel.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kalvenor::solver {

namespace {

// A cell the travelling tile has reached: the position then, and how.
struct Stop {
    Position position;
    int parent = -1;
    Step step;
    int depth = 0;
};

Step ordered(int a, int b)
{
    return Step{static_cast<std::uint8_t>(std::min(a, b)), static_cast<std::uint8_t>(std::max(a, b))};
}

std::vector<Step> routeTo(const std::vector<Stop>& stops, int at)
{
    std::vector<Step> steps;
    // The start has parent -1 and adds no step; the steps come out last first, hence the reversal.
    for (; stops[static_cast<std::size_t>(at)].parent >= 0; at = stops[static_cast<std::size_t>(at)].parent)
        steps.push_back(stops[static_cast<std::size_t>(at)].step);
    std::reverse(steps.begin(), steps.end());
    return steps;
}

// Calls visit(cell) for every other cell of the row and the column of `cell`.
template <typename Visit>
void forEachCellInLine(int cell, Visit&& visit)
{
    const int row = cell / kSide;
    const int column = cell % kSide;
    for (int c = 0; c < kSide; ++c) {
        if (c != column)
            visit(row * kSide + c);
    }
    for (int r = 0; r < kSide; ++r) {
        if (r != row)
            visit(r * kSide + column);
    }
}

}  // namespace

std::optional<std::vector<Step>>
travelIntoLine(const Position& position, int mover, int partner, int mostSteps)
{
    if (!position.clickable(mover) || !position.live(partner) || position.inOneLine(mover, partner))
        return std::nullopt;
    std::array<bool, kCells> reached{};
    reached[static_cast<std::size_t>(position.cellOf(mover))] = true;
    std::vector<Stop> stops{Stop{position, -1, Step{}, 0}};
    for (std::size_t next = 0; next < stops.size(); ++next) {
        // Stops this deep are not extended, so no route exceeds mostSteps.
        if (stops[next].depth == mostSteps)
            continue;
        // A copy, since push_back below may move the stops while this one is still in use.
        const Position here = stops[next].position;
        std::optional<int> arrived;
        forEachCellInLine(here.cellOf(mover), [&](int cell) {
            const int other = here.valueAt(cell);
            // The visitor cannot break off the loop, so once arrived it skips the remaining cells;
            // 0 is an empty cell.
            if (arrived || other == 0 || other == partner || reached[static_cast<std::size_t>(cell)])
                return;
            const Step step = ordered(mover, other);
            if (!here.legal(step) || here.effectOf(step) != StepEffect::SwapOnly)
                return;
            // Marked only once a step succeeds: a cell refused from here may still be entered from
            // another stop.
            reached[static_cast<std::size_t>(cell)] = true;
            Position after = here;
            after.play(step);
            stops.push_back(Stop{after, static_cast<int>(next), step, stops[next].depth + 1});
            if (after.inOneLine(mover, partner))
                arrived = static_cast<int>(stops.size()) - 1;
        });
        if (arrived)
            return routeTo(stops, *arrived);
    }
    return std::nullopt;
}

}  // namespace kalvenor::solver
