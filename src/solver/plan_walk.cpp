#include "solver/plan_walk.h"

#include <algorithm>

#include "solver/legal_steps.h"
#include "solver/search.h"
#include "solver/tile_travel.h"

namespace kalvenor::solver {

namespace {

// How often, in positions looked at on the way to a clearing, the clock and the cancel
// flag are read.
constexpr std::uint64_t kCheckEvery = 64;

// The step that makes the clearing `next` in this position, if one does.
bool clearingStep(const Position& position, ValuePlan::Next next, Step& out)
{
    if (next.byHundred) {
        out = Step{static_cast<std::uint8_t>(next.value), static_cast<std::uint8_t>(kHundred)};
        return position.legal(out);
    }
    bool found = false;
    position.forEachLive([&](int a) {
        const int b = next.value > a ? next.value - a : next.value + kHundred - a;
        if (found || a == kHundred || a == next.value || b <= a || b >= kHundred || b == next.value)
            return;
        const Step step{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
        if (position.live(b) && position.legal(step)) {
            out = step;
            found = true;
        }
    });
    return found;
}

}  // namespace

bool PlanWalk::timeIsUp()
{
    if (stopped_)
        return true;
    if ((bounds_.cancel && bounds_.cancel->load(std::memory_order_relaxed)) ||
        std::chrono::steady_clock::now() >= bounds_.deadline ||
        (bounds_.nodeLimit != 0 && nodes_ >= bounds_.nodeLimit))
        stopped_ = true;
    return stopped_;
}

bool PlanWalk::run(const Position& start, const Bounds& bounds)
{
    bounds_ = bounds;
    visited_.clear();
    path_.clear();
    stopped_ = false;
    plan_.reseed(options_.seed);
    plan_.stopOn(bounds.cancel);
    return explore(start);
}

bool PlanWalk::explore(const Position& position)
{
    ++nodes_;
    mostCleared_ = std::max(mostCleared_, position.cleared());
    if (position.won())
        return true;
    // Judging the values can take a while: the clock is read before each.
    if (timeIsUp() || hopeless(position) || visited_.seen(position.hash(), 0))
        return false;
    const ValuePlan::Outlook outlook = plan_.judge(position, options_.planBudget);
    if (outlook == ValuePlan::Outlook::Dead)
        return false;
    std::vector<Way> ways;
    if (outlook == ValuePlan::Outlook::Alive)
        waysTo(position, plan_.next(), ways);
    StepList steps;
    legalSteps(position, steps);
    for (const Step step : steps.clearing) {
        Position after = position;
        after.play(step);
        ways.push_back(Way{{step}, after});
    }
    for (const Way& way : ways) {
        path_.insert(path_.end(), way.steps.begin(), way.steps.end());
        if (explore(way.after))
            return true;
        path_.resize(path_.size() - way.steps.size());
        if (stopped_)
            return false;
    }
    return false;
}

// Breadth first over swap-only steps, up to `reach` of them, until the
// plan's clearing can be made: the ways found at the least depth.
void PlanWalk::waysTo(const Position& position, ValuePlan::Next next, std::vector<Way>& ways)
{
    // The breadth-first nodes and their hashes are kept from call to call:
    // allocating them anew cost more than the search itself.
    std::vector<Reached>& nodes = reached_;
    nodes.clear();
    nodes.push_back(Reached{position, -1, Step{}});
    reachedHashes_.clear();
    reachedHashes_.insert(position.hash());
    std::size_t layerBegin = 0;
    StepList steps;
    for (int depth = 0; depth <= options_.reach && ways.empty(); ++depth) {
        const std::size_t layerEnd = nodes.size();
        for (std::size_t i = layerBegin; i < layerEnd && ways.size() < options_.ways; ++i) {
            Step clearing;
            if (!clearingStep(nodes[i].position, next, clearing))
                continue;
            Way way{{clearing}, nodes[i].position};
            way.after.play(clearing);
            for (std::int32_t at = static_cast<std::int32_t>(i);
                 nodes[static_cast<std::size_t>(at)].parent >= 0;
                 at = nodes[static_cast<std::size_t>(at)].parent)
                way.steps.push_back(nodes[static_cast<std::size_t>(at)].step);
            std::reverse(way.steps.begin(), way.steps.end());
            ways.push_back(std::move(way));
        }
        if (!ways.empty() || depth == options_.reach)
            break;
        for (std::size_t i = layerBegin; i < layerEnd && nodes.size() < options_.looked; ++i) {
            if (++nodes_ % kCheckEvery == 0 && timeIsUp())
                return;
            legalSteps(nodes[i].position, steps);
            for (const Step step : steps.swapOnly) {
                Position after = nodes[i].position;
                after.play(step);
                if (reachedHashes_.insert(after.hash()))
                    nodes.push_back(Reached{after, static_cast<std::int32_t>(i), step});
            }
        }
        layerBegin = layerEnd;
    }
    if (ways.empty())
        travelTo(position, next, ways);
}

// No way within reach: one of the two tiles travels across the board into
// line with the other, the shortest routes first.
void PlanWalk::travelTo(const Position& position, ValuePlan::Next next, std::vector<Way>& ways) const
{
    if (options_.travel == 0)
        return;
    const auto tryRoute = [&](int mover, int partner) {
        const std::optional<std::vector<Step>> route =
            travelIntoLine(position, mover, partner, options_.travel);
        if (!route)
            return;
        Way way{*route, position};
        for (const Step step : way.steps)
            way.after.play(step);
        Step clearing;
        if (!clearingStep(way.after, next, clearing))
            return;
        way.after.play(clearing);
        way.steps.push_back(clearing);
        ways.push_back(std::move(way));
    };
    if (next.byHundred) {
        tryRoute(next.value, kHundred);
    } else {
        position.forEachLive([&](int a) {
            const int b = next.value > a ? next.value - a : next.value + kHundred - a;
            if (a == kHundred || a == next.value || b <= a || b >= kHundred || b == next.value ||
                !position.live(b))
                return;
            tryRoute(a, b);
            tryRoute(b, a);
        });
    }
    std::stable_sort(
        ways.begin(), ways.end(), [](const Way& x, const Way& y) { return x.steps.size() < y.steps.size(); });
    if (ways.size() > options_.ways)
        ways.resize(options_.ways);
}

}  // namespace kalvenor::solver
