#include "support/hard_position.h"

#include <chrono>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "solver/legal_steps.h"
#include "solver/random_play.h"
#include "solver/search.h"

namespace kalvenor::testing {

namespace {

// Up to ninety clearing steps chosen at random among those that leave the
// game winnable as far as the quick checks can tell: with twenty-odd tiles
// left, wins that carry tiles far are the search's hardest.
std::vector<solver::Step> randomClearingPlay(std::uint32_t seed)
{
    std::mt19937 random(seed);
    return solver::hopefulClearingPlay(random, 90);
}

}  // namespace

std::vector<solver::Step> stepsToAHardPosition()
{
    using namespace std::chrono_literals;
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
        std::vector<solver::Step> played = randomClearingPlay(seed);
        solver::Position position = solver::Position::fresh();
        for (const solver::Step step : played)
            position.play(step);
        // A move can still be made meanwhile: a clearing step is at hand.
        solver::StepList steps;
        solver::legalSteps(position, steps);
        if (!steps.clearing.empty() &&
            solver::solve(position, solver::SearchLimits{300ms}).verdict == solver::Verdict::Unknown)
            return played;
    }
    ADD_FAILURE() << "every position was settled";
    return {};
}

}  // namespace kalvenor::testing
