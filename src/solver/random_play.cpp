#include "solver/random_play.h"

#include "solver/legal_steps.h"
#include "solver/search.h"

namespace kalvenor::solver {

namespace {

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
        const int length = 10 + static_cast<int>(random() % 81);
        Position position = Position::fresh();
        for (const Step step : hopefulClearingPlay(random, length))
            position.play(step);
        positions.push_back(position);
    }
    return positions;
}

}  // namespace kalvenor::solver
