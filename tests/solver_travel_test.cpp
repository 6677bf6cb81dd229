// Carrying a tile into line with another: every step of a route is one the
// player may take and clears nothing, the route ends in line, the shortest
// route is taken, and none leads through a swap that would clear a tile or
// through tile 100.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "solver/random_play.h"
#include "solver/tile_travel.h"

namespace kalvenor {
namespace {

using solver::Position;
using solver::Step;

// Plays the route and says what is wrong with it, or nothing.
std::optional<std::string> faultOf(Position position, const std::vector<Step>& route, int mover, int partner)
{
    const int cleared = position.cleared();
    for (const Step step : route) {
        if (!position.legal(step))
            return "a step the player may not take";
        if (position.play(step) != solver::StepEffect::SwapOnly)
            return "a step that clears";
        if (step.first != mover && step.second != mover)
            return "a step without the travelling tile";
    }
    if (position.cleared() != cleared)
        return "tiles cleared on the way";
    if (!position.inOneLine(mover, partner))
        return "not in line at the end";
    return std::nullopt;
}

// Boards in the top-left corner; cells row by row from the top left. The
// values' sums name no live tile unless a case says so.
struct Travel {
    const char* name;
    std::vector<std::pair<int, int>> tiles;  // (cell, value)
    int mover;
    int partner;
    int mostSteps;
    int expectedSteps;  // -1: no route
};

class TileTravelTest : public ::testing::TestWithParam<Travel> {};

TEST_P(TileTravelTest, FindsTheShortestRouteThatClearsNothing)
{
    const Travel& travel = GetParam();
    std::array<int, solver::kCells> cells{};
    for (const auto& [cell, value] : travel.tiles)
        cells[static_cast<std::size_t>(cell)] = value;
    const Position position = *Position::fromCells(cells, solver::kHundredRestClearings);
    const auto route = solver::travelIntoLine(position, travel.mover, travel.partner, travel.mostSteps);
    if (travel.expectedSteps < 0) {
        EXPECT_FALSE(route.has_value());
        return;
    }
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(static_cast<int>(route->size()), travel.expectedSteps);
    const std::optional<std::string> fault = faultOf(position, *route, travel.mover, travel.partner);
    EXPECT_FALSE(fault.has_value()) << *fault;
}

INSTANTIATE_TEST_SUITE_P(
    Boards,
    TileTravelTest,
    ::testing::Values(
        // 1 goes right to 2's cell, then down to 4's, into 8's row.
        Travel{"AroundACorner", {{0, 1}, {3, 2}, {33, 4}, {37, 8}}, 1, 8, 12, 2},
        // The same with one step allowed.
        Travel{"TooFewSteps", {{0, 1}, {3, 2}, {33, 4}, {37, 8}}, 1, 8, 1, -1},
        // 16 in the top row offers 8's column in one step.
        Travel{"ShortestOfTwo", {{0, 1}, {3, 2}, {33, 4}, {37, 8}, {7, 16}}, 1, 8, 12, 1},
        // 1 + 2 names 3, which stands alone in the far corner: the only
        // first step would clear it.
        Travel{"SwapThatClears", {{0, 1}, {3, 2}, {33, 4}, {37, 8}, {99, 3}}, 1, 8, 12, -1},
        // Tile 100 takes the tile it is swapped with: no way through it.
        Travel{"ThroughTileHundred", {{0, 1}, {3, 100}, {33, 4}, {37, 8}}, 1, 8, 12, -1},
        // Already in line: nothing to carry.
        Travel{"AlreadyInLine", {{0, 1}, {7, 8}}, 1, 8, 12, -1},
        // Tile 100 itself never travels: every swap of it clears.
        Travel{"HundredStays", {{0, 100}, {3, 2}, {33, 4}, {37, 8}}, 100, 8, 12, -1}),
    [](const ::testing::TestParamInfo<Travel>& info) { return std::string(info.param.name); });

// On the positions of seeded random play, between every two live tiles: each
// route found plays as the player's swap-only steps of the travelling tile
// and ends in line; some need several steps.
TEST(TileTravelTest, RoutesOnSeededPositionsPlayAsSwapOnlySteps)
{
    int routes = 0;
    int longRoutes = 0;
    for (const Position& position : solver::hopefulPositions(20261213, 20)) {
        position.forEachLive([&](int mover) {
            position.forEachLive([&](int partner) {
                const auto route = solver::travelIntoLine(position, mover, partner, 12);
                if (!route)
                    return;
                ++routes;
                longRoutes += route->size() >= 3 ? 1 : 0;
                const std::optional<std::string> fault = faultOf(position, *route, mover, partner);
                EXPECT_FALSE(fault.has_value()) << *fault << ": " << mover << " to " << partner;
            });
        });
    }
    EXPECT_GT(routes, 0);
    EXPECT_GT(longRoutes, 0);
}

}  // namespace
}  // namespace kalvenor
