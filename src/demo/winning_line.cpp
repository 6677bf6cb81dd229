#include "demo/winning_line.h"

#include <algorithm>
#include <utility>

#include "solver/legal_steps.h"

namespace kalvenor {

namespace {

using Clock = std::chrono::steady_clock;
using solver::Step;
using solver::Verdict;

// Every step starting from the selected tile gets at least this long.
constexpr std::chrono::milliseconds kLeastPerStep{50};

std::chrono::milliseconds remainingUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return std::max(left, std::chrono::milliseconds{0});
}

bool names(Step step, int value)
{
    return step.first == value || step.second == value;
}

// The same step with `value` clicked first.
Step startingFrom(Step step, int value)
{
    if (step.second == value)
        std::swap(step.first, step.second);
    return step;
}

// The steps the selected tile can take, those that clear a tile first.
std::vector<Step> stepsOf(const solver::Position& position, int value)
{
    solver::StepList all;
    solver::legalSteps(position, all);
    std::vector<Step> steps;
    for (const auto* list : {&all.clearing, &all.swapOnly})
        for (const Step step : *list)
            if (names(step, value))
                steps.push_back(startingFrom(step, value));
    return steps;
}

bool cancelled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Tries each step of the selected tile in turn, sharing the time left among
// those still to try. A win through one of them is the answer.
WinningLine searchFromSelected(const WinningLineRequest& request,
                               WinningLine fallback,
                               Clock::time_point deadline,
                               const std::atomic<bool>* cancel)
{
    const std::vector<Step> steps = stepsOf(request.start, request.selected);
    bool allLost = true;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (cancelled(cancel))
            return WinningLine{};
        solver::Position next = request.start;
        if (next.play(steps[i]) == solver::StepEffect::Final) {
            fallback.steps = {steps[i]};
            fallback.fromSelected = true;
            return fallback;
        }
        const auto share = remainingUntil(deadline) / static_cast<long>(steps.size() - i);
        const solver::SearchResult result =
            solver::solve(next, solver::SearchLimits{std::max(share, kLeastPerStep), cancel});
        if (result.verdict == Verdict::Win) {
            fallback.steps = {steps[i]};
            fallback.steps.insert(fallback.steps.end(), result.steps.begin(), result.steps.end());
            fallback.fromSelected = true;
            return fallback;
        }
        allLost = allLost && result.verdict == Verdict::None;
    }
    if (cancelled(cancel))
        return WinningLine{};
    fallback.selectedProvedLost = allLost;
    return fallback;
}

// Whether the line needs no search for the selected tile: there is none,
// or it cannot be clicked.
bool noSelectionToSearch(const WinningLineRequest& request)
{
    return request.selected == 0 || !request.start.clickable(request.selected);
}

// The line from the whole board: the known one, or the search's.
WinningLine wholeBoardLine(const WinningLineRequest& request, const std::atomic<bool>* cancel)
{
    WinningLine line;
    if (!request.known.empty()) {
        line.verdict = Verdict::Win;
        line.steps = request.known;
        return line;
    }
    const solver::SearchResult whole =
        solver::solve(request.start, solver::SearchLimits{request.timeLimit, cancel});
    line.verdict = whole.verdict;
    line.steps = whole.steps;
    return line;
}

}  // namespace

bool answersAtOnce(const WinningLineRequest& request)
{
    return !request.known.empty() &&
        (noSelectionToSearch(request) || names(request.known.front(), request.selected));
}

WinningLine findWinningLine(const WinningLineRequest& request, const std::atomic<bool>* cancel)
{
    const Clock::time_point deadline = Clock::now() + request.timeLimit;
    WinningLine line = wholeBoardLine(request, cancel);
    if (line.verdict != Verdict::Win || line.steps.empty() || noSelectionToSearch(request))
        return line;
    if (names(line.steps.front(), request.selected)) {
        line.steps.front() = startingFrom(line.steps.front(), request.selected);
        line.fromSelected = true;
        return line;
    }
    return searchFromSelected(request, std::move(line), deadline, cancel);
}

}  // namespace kalvenor
