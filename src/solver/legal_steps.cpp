/*
 * Walks the board once in cell order and sorts each playable pair by what `effectOf` says it would
 * do. Both functions share that walk, so the count equals the length of the clearing list.
 */
#include "solver/legal_steps.h"

#include <algorithm>

namespace kalvenor::solver {

namespace {

// Calls visit(step) for every legal pair, the smaller value first.
template <typename Visit>
void forEachLegalPair(const Position& position, Visit&& visit)
{
    for (int cell = 0; cell < kCells; ++cell) {
        const int a = position.valueAt(cell);
        if (a == 0 || !position.clickable(a))
            continue;
        const int row = cell / kSide;
        const int column = cell % kSide;
        const auto pairWith = [&](int other) {
            const int b = position.valueAt(other);
            if (b == 0 || !position.clickable(b))
                return;
            visit(Step{static_cast<std::uint8_t>(std::min(a, b)), static_cast<std::uint8_t>(std::max(a, b))});
        };
        // Looks only right and down, so each pair comes up once: cell 34 looks at 35 to 39 and 44
        // to 94, while its pair with 24 belongs to 24's turn.
        for (int c = column + 1; c < kSide; ++c)
            pairWith(row * kSide + c);
        for (int r = row + 1; r < kSide; ++r)
            pairWith(r * kSide + column);
    }
}

}  // namespace

void legalSteps(const Position& position, StepList& out)
{
    out.clearing.clear();
    out.swapOnly.clear();
    forEachLegalPair(position, [&](Step step) {
        // Pairs here share a line, so Refused cannot occur and the rest is Cleared or Final.
        if (position.effectOf(step) == StepEffect::SwapOnly)
            out.swapOnly.push_back(step);
        else
            out.clearing.push_back(step);
    });
}

int clearingStepCount(const Position& position)
{
    int count = 0;
    forEachLegalPair(position, [&](Step step) {
        if (position.effectOf(step) != StepEffect::SwapOnly)
            ++count;
    });
    return count;
}

}  // namespace kalvenor::solver
