/*
 * Plays seeded random games from the fresh board and collects the positions they end in. The
 * hopeful play filters its clearing steps through hopeless before drawing one; the wandering play
 * draws from the raw lists of legalSteps. One generator runs through all the games of a call, so
 * each position depends on the draws made for those before it, and adding or reordering a draw
 * changes the later ones.
 */
#include "solver/random_play.h"

#include "solver/legal_steps.h"
#include "solver/search.h"

namespace kalvenor::solver {

namespace {

// The wandering play: a swap-only step one time in this many, and from 10
// up to this many steps.
constexpr unsigned kSwapOnlyOneIn = 8;
constexpr int kWanderingMostSteps = 90;

// Tries each clearing step on a copy of the position; `steps` is the caller's list, refilled on
// each call.
std::vector<Step> hopefulSteps(const Position& position, StepList& steps)
{
    legalSteps(position, steps);
    std::vector<Step> hopeful;
    for (const Step step : steps.clearing) {
        Position child = position;
        child.play(step);
        if (!child.won() && !hopeless(child))
            hopeful.push_back(step);
    }
    return hopeful;
}

}  // namespace

std::vector<Step> hopefulClearingPlay(std::mt19937& random, int length)
{
    Position position = Position::fresh();
    std::vector<Step> played;
    StepList steps;
    for (int i = 0; i < length; ++i) {
        const std::vector<Step> hopeful = hopefulSteps(position, steps);
        if (hopeful.empty())
            break;
        // The remainder is taken from the generator directly because the standard fixes the output
        // of mt19937, but not that of its distributions.
        played.push_back(hopeful[random() % hopeful.size()]);
        position.play(played.back());
    }
    return played;
}

std::vector<Position> hopefulPositions(std::uint32_t seed, int count)
{
    std::mt19937 random(seed);
    std::vector<Position> positions;
    while (static_cast<int>(positions.size()) < count) {
        // The remainder is 0 to 80, so the length asked for is 10 to 90; the play may stop sooner.
        const int length = 10 + static_cast<int>(random() % 81);
        Position position = Position::fresh();
        for (const Step step : hopefulClearingPlay(random, length))
            position.play(step);
        positions.push_back(position);
    }
    return positions;
}

std::vector<Position> wanderingPositions(std::uint32_t seed, int count)
{
    std::mt19937 random(seed);
    std::vector<Position> positions;
    StepList steps;
    while (static_cast<int>(positions.size()) < count) {
        const int depth = 10 + static_cast<int>(random() % (kWanderingMostSteps - 9));
        Position position = Position::fresh();
        for (int i = 0; i < depth; ++i) {
            legalSteps(position, steps);
            // With no swap-only step at hand, the && skips the draw, so the generator advances
            // only when there is a choice.
            const bool swapOnly = !steps.swapOnly.empty() && random() % kSwapOnlyOneIn == 0;
            const std::vector<Step>& pool = swapOnly ? steps.swapOnly : steps.clearing;
            if (pool.empty())
                break;
            const Step step = pool[random() % pool.size()];
            // The step is played on a copy, so a winning step leaves `position` as it was just
            // before the win.
            Position next = position;
            if (next.play(step) == StepEffect::Final)
                break;  // a won game is no position to search
            position = next;
        }
        positions.push_back(position);
    }
    return positions;
}

}  // namespace kalvenor::solver
