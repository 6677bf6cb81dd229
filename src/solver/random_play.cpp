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

}  // namespace kalvenor::solver
