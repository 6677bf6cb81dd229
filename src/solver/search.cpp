#include "solver/search.h"

#include <algorithm>
#include <array>
#include <thread>
#include <utility>

#include "solver/legal_steps.h"
#include "solver/plan_walk.h"
#include "solver/value_plan.h"
#include "solver/visited_table.h"

namespace kalvenor::solver {

namespace {

using Clock = std::chrono::steady_clock;

// How often, in positions entered, the clock and the cancel flag are read.
constexpr std::uint64_t kCheckEvery = 128;

bool sumOfTwoOthers(const Position& position, int value);
int sumsWith(const Position& position, int value);
std::uint64_t lubyTerm(std::uint64_t i);

class Search {
public:
    Search(const SearchLimits& limits, const SearchOptions& options)
        : limits_(limits), options_(options), deadline_(Clock::now() + limits.timeLimit)
    {
        plan_.readBackwardsInside(options.insideTakeSets);
    }

    // Judges the start by its values alone, in attempts with growing
    // budgets and other tie-breaks, within its share of the time.
    ValuePlan::Outlook judgeStart(const Position& start)
    {
        const Clock::time_point began = Clock::now();
        const auto share = limits_.timeLimit * options_.rootPlanShare / 100;
        // Read backwards, the values are settled at once as a rule; when
        // they can finish, the forward judgement could only say so again.
        ValuePlan::Outlook outlook = options_.rootTakeSets != 0
            ? plan_.judgeByTakes(start, options_.rootTakeSets)
            : ValuePlan::Outlook::Open;
        if (outlook != ValuePlan::Outlook::Open)
            return outlook;
        std::uint64_t spent = 0;
        // A cancel reaches the values check inside its long judgements.
        plan_.stopOn(limits_.cancel, partnerDone_);
        for (std::uint64_t tries = 0; outlook == ValuePlan::Outlook::Open; ++tries) {
            if (stopped_ || Clock::now() - began >= share || spent >= options_.rootPlanSets || cancelled() ||
                Clock::now() >= deadline_) {
                break;
            }
            plan_.reseed(tries);
            const std::uint64_t budget = options_.planUnit * lubyTerm(tries + 1);
            outlook = plan_.judge(start, budget);
            spent += budget;
        }
        plan_.reseed(0);
        return outlook;
    }

    // One attempt with `allowance` swap-only steps per line of play, giving
    // up after `nodeLimit` positions (0: never); `seed` breaks the ties of the
    // step order differently (0: board order).
    bool attempt(const Position& start, int allowance, std::uint64_t nodeLimit, std::uint64_t seed)
    {
        visited_.clear();
        heldBack_ = false;
        limited_ = false;
        path_.clear();
        attemptNodes_ = 0;
        nodeLimit_ = nodeLimit;
        seed_ = seed;
        // Wins that clear at every step are looked for first, the plan of
        // values aside but for the last few tiles.
        bridging_ = nodes_ >= options_.bridgesAfter;
        return explore(start, allowance);
    }

    // Stops too once `flag` is set: a search alongside has settled the start.
    void alsoStopOn(const std::atomic<bool>* flag) { partnerDone_ = flag; }
    bool stopped() const { return stopped_; }
    // Goes on after a stop for the time, till the new deadline.
    void resumeUntil(Clock::time_point deadline)
    {
        deadline_ = deadline;
        stopped_ = false;
    }
    bool heldBack() const { return heldBack_; }
    bool limited() const { return limited_; }
    std::uint64_t nodes() const { return nodes_; }
    int mostCleared() const { return mostCleared_; }
    const std::vector<Step>& path() const { return path_; }

private:
    bool cancelled() const
    {
        return (limits_.cancel && limits_.cancel->load(std::memory_order_relaxed)) ||
            (partnerDone_ && partnerDone_->load(std::memory_order_relaxed));
    }

    bool timeIsUp()
    {
        if (stopped_)
            return true;
        if (nodes_ % kCheckEvery != 0)
            return false;
        if (cancelled() || Clock::now() >= deadline_ ||
            (limits_.nodeLimit != 0 && nodes_ >= limits_.nodeLimit))
            stopped_ = true;
        return stopped_;
    }

    bool explore(const Position& position, int allowance)
    {
        ++nodes_;
        if (nodeLimit_ != 0 && ++attemptNodes_ > nodeLimit_)
            limited_ = true;
        mostCleared_ = std::max(mostCleared_, position.cleared());
        if (position.won())
            return true;
        if (limited_ || timeIsUp() || hopeless(position))
            return false;
        const int endPlanUpTo = bridging_ ? options_.laterPlanUpTo : options_.firstPlanUpTo;
        const ValuePlan::Outlook outlook =
            position.liveCount() <= (bridging_ ? options_.planUpTo : options_.firstPlanUpTo)
            ? plan_.judge(position,
                          position.liveCount() <= endPlanUpTo ? options_.endPlanBudget : options_.planBudget)
            : ValuePlan::Outlook::Open;
        if (outlook == ValuePlan::Outlook::Dead || visited_.seen(position.hash(), allowance))
            return false;
        // Values that cannot finish, read backwards: a cut that costs about
        // as much as a few positions, worth it once the plan leads.
        if (bridging_ && outlook != ValuePlan::Outlook::Alive && position.liveCount() <= options_.takesUpTo &&
            plan_.judgeByTakes(position, options_.takeSets) == ValuePlan::Outlook::Dead)
            return false;

        StepList steps;
        legalSteps(position, steps);
        const ValuePlan::Next next = bridging_ && options_.followPlan && outlook == ValuePlan::Outlook::Alive
            ? plan_.next()
            : ValuePlan::Next{};
        const std::vector<Step> clearing = orderedClearing(position, steps.clearing, next);
        const bool plannedNow = !clearing.empty() && next.value != 0 &&
            clearedValue(clearing.front()) == next.value && byHundred(clearing.front()) == next.byHundred;
        // The plan's clearing, if it is not at hand, right after one
        // swap-only step; then every clearing at hand.
        if (bridging_ && next.value != 0 && next.value != kHundred && !plannedNow &&
            tryBridges(position, bridgesTo(position, next), allowance))
            return true;
        if (stopped_ || limited_)
            return false;
        for (const Step step : clearing) {
            Position child = position;
            child.play(step);
            if (tryStep(child, step, allowance))
                return true;
            if (stopped_ || limited_)
                return false;
        }
        // Late in the game, every clearing one swap-only step away.
        if (bridging_ && position.liveCount() <= options_.bridgeAllUpTo) {
            for (int value = 1; value < kHundred; ++value) {
                if (!position.live(value))
                    continue;
                for (const bool withHundred : {false, true}) {
                    // the plan's own was tried above
                    if (value == next.value && withHundred == next.byHundred)
                        continue;
                    if (tryBridges(
                            position, bridgesTo(position, ValuePlan::Next{value, withHundred}), allowance))
                        return true;
                    if (stopped_ || limited_)
                        return false;
                }
            }
        }
        if (steps.swapOnly.empty())
            return false;
        // In the last few tiles swap-only steps come free: there are few
        // places to try, and the final pair must be brought into line.
        const bool free = bridging_ && position.liveCount() <= options_.freeSwapsUpTo;
        if (allowance == 0 && !free) {
            heldBack_ = true;
            return false;
        }
        for (const Step step : steps.swapOnly) {
            Position child = position;
            child.play(step);
            if (tryStep(child, step, free ? allowance : allowance - 1))
                return true;
            if (stopped_ || limited_)
                return false;
        }
        return false;
    }

    bool
    tryBridges(const Position& position, const std::vector<std::pair<Step, Step>>& bridges, int allowance)
    {
        for (const auto& [bridge, step] : bridges) {
            Position child = position;
            child.play(bridge);
            child.play(step);
            path_.push_back(bridge);
            if (tryStep(child, step, allowance))
                return true;
            path_.pop_back();
            if (stopped_ || limited_)
                return false;
        }
        return false;
    }

    bool tryStep(const Position& child, Step step, int allowance)
    {
        path_.push_back(step);
        if (explore(child, allowance))
            return true;
        path_.pop_back();
        return false;
    }

    // The clearing steps in the order to try them, without those that
    // clear tile 100 too early: the plan's next clearing first.
    std::vector<Step>
    orderedClearing(const Position& position, const std::vector<Step>& steps, ValuePlan::Next next) const
    {
        std::vector<std::pair<int, Step>> keyed;
        keyed.reserve(steps.size());
        NodeFacts facts(position);
        for (const Step step : steps) {
            const bool final = position.effectOf(step) == StepEffect::Final;
            if (!final && stepResult(step.first, step.second) == kHundred &&
                position.cleared() + 1 != kClearedBeforeFinal)
                continue;
            const bool planned =
                next.value != 0 && clearedValue(step) == next.value && byHundred(step) == next.byHundred;
            keyed.emplace_back(final ? -2 : (planned ? -1 : keyOf(position, facts, step)), step);
        }
        std::stable_sort(
            keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Step> ordered;
        ordered.reserve(keyed.size());
        for (const auto& [key, step] : keyed)
            ordered.push_back(step);
        return ordered;
    }

    // What the order asks of a position, worked out once for all its steps.
    struct NodeFacts {
        explicit NodeFacts(const Position& position) : position_(position) { sums_.fill(-1); }
        int sumsWith(int value)
        {
            int& known = sums_[static_cast<std::size_t>(value)];
            if (known < 0)
                known = solver::sumsWith(position_, value);
            return known;
        }
        // Tiles in line with an occupied cell, itself excepted.
        int inLineWith(int cell) const
        {
            return position_.inRow(cell / kSide) + position_.inColumn(cell % kSide) - 2;
        }

    private:
        const Position& position_;
        std::array<int, kHundred + 1> sums_{};
    };

    // Smaller first.
    int keyOf(const Position& position, NodeFacts& facts, Step step) const
    {
        switch (options_.order) {
        case SearchOptions::Order::AsListed: return 0;
        case SearchOptions::Order::Mobility:
            if (position.liveCount() > options_.mobilityFrom)
                return 0;
            return -mobilityAfter(position, step);
        case SearchOptions::Order::HighFirst: return -stepResult(step.first, step.second);
        case SearchOptions::Order::Richness:
        case SearchOptions::Order::Balanced: break;
        }
        const int target = stepResult(step.first, step.second);
        const bool withHundred = step.first == kHundred || step.second == kHundred;
        const int cleared = withHundred ? (step.first == kHundred ? step.second : step.first) : target;
        const int emptied = position.cellOf(withHundred ? kHundred : cleared);
        const int lineWeight = options_.order == SearchOptions::Order::Balanced ? options_.lineWeight : 0;
        const int sumWeight = options_.order == SearchOptions::Order::Balanced ? options_.sumWeight : 1;
        return (sumWeight * facts.sumsWith(cleared) + lineWeight * facts.inLineWith(emptied)) * 1024 +
            tieBreak(step);
    }

    // One swap-only step that brings two tiles clearing `next.value` onto
    // one line, with the clearing step after it. The step moves one of the
    // two along its row or column to the cell in line with the other.
    std::vector<std::pair<Step, Step>> bridgesTo(const Position& position, ValuePlan::Next next) const
    {
        std::vector<std::pair<Step, Step>> bridges;
        const auto tryPair = [&](int a, int b) {
            for (const auto& [mover, other] : {std::pair{a, b}, std::pair{b, a}}) {
                if (mover == kHundred)
                    continue;  // every step of tile 100 clears a tile
                const int from = position.cellOf(mover);
                const int to = position.cellOf(other);
                for (const int cell :
                     {(to / kSide) * kSide + from % kSide, (from / kSide) * kSide + to % kSide}) {
                    const int x = position.valueAt(cell);
                    if (x == 0 || x == mover || x == other)
                        continue;
                    const Step bridge = ordered(mover, x);
                    if (!position.legal(bridge) || position.effectOf(bridge) != StepEffect::SwapOnly)
                        continue;
                    Position after = position;
                    after.play(bridge);
                    const Step step = ordered(a, b);
                    if (after.legal(step) && after.effectOf(step) == StepEffect::Cleared)
                        bridges.emplace_back(bridge, step);
                }
            }
        };
        if (next.byHundred) {
            if (position.clickable(kHundred) && position.clickable(next.value))
                tryPair(next.value, kHundred);
            return bridges;
        }
        position.forEachLive([&](int a) {
            const int b = next.value > a ? next.value - a : next.value + kHundred - a;
            if (a != kHundred && a != next.value && b > a && b < kHundred && b != next.value &&
                position.clickable(a) && position.clickable(b))
                tryPair(a, b);
        });
        return bridges;
    }

    static Step ordered(int a, int b)
    {
        return Step{static_cast<std::uint8_t>(std::min(a, b)), static_cast<std::uint8_t>(std::max(a, b))};
    }

    static bool byHundred(Step step) { return step.first == kHundred || step.second == kHundred; }

    // The value a clearing step clears.
    static int clearedValue(Step step)
    {
        if (byHundred(step))
            return step.first == kHundred ? step.second : step.first;
        return stepResult(step.first, step.second);
    }

    static int mobilityAfter(const Position& position, Step step)
    {
        Position child = position;
        child.play(step);
        return clearingStepCount(child);
    }

    // A fixed pseudo-random number below 1024 for the step in this attempt.
    int tieBreak(Step step) const
    {
        if (seed_ == 0)
            return 0;
        std::uint64_t z = seed_ * 0x9E3779B97F4A7C15ULL + (step.first * 128u + step.second);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return static_cast<int>((z ^ (z >> 31)) & 1023);
    }

    const SearchLimits& limits_;
    const SearchOptions& options_;
    const std::atomic<bool>* partnerDone_ = nullptr;
    Clock::time_point deadline_;
    VisitedTable visited_;
    ValuePlan plan_;
    std::vector<Step> path_;
    std::uint64_t nodes_ = 0;
    std::uint64_t attemptNodes_ = 0;
    std::uint64_t nodeLimit_ = 0;
    std::uint64_t seed_ = 0;
    bool limited_ = false;
    bool bridging_ = false;
    int mostCleared_ = 0;
    bool stopped_ = false;
    bool heldBack_ = false;
};

// Two live tiles other than `value` and tile 100 sum to it (less 100).
bool sumOfTwoOthers(const Position& position, int value)
{
    bool found = false;
    position.forEachLive([&](int a) {
        const int b = value > a ? value - a : value + kHundred - a;
        found =
            found || (a != value && a != kHundred && b > a && b != value && b < kHundred && position.live(b));
    });
    return found;
}

// How many sums among live values `value` takes part in: as the sum of two
// others, or as one of two whose sum is live.
int sumsWith(const Position& position, int value)
{
    int count = 0;
    position.forEachLive([&](int a) {
        if (a == value || a == kHundred)
            return;
        const int b = value > a ? value - a : value + kHundred - a;
        if (b > a && b != value && b < kHundred && position.live(b))
            ++count;
        const int sum = stepResult(value, a);
        if (sum != value && sum != a && position.live(sum))
            ++count;
    });
    return count;
}

// 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, …: the restart lengths.
std::uint64_t lubyTerm(std::uint64_t i)
{
    for (;;) {
        std::uint64_t k = 1;
        while ((std::uint64_t{1} << k) - 1 < i)
            ++k;
        if ((std::uint64_t{1} << k) - 1 == i)
            return std::uint64_t{1} << (k - 1);
        i -= (std::uint64_t{1} << (k - 1)) - 1;
    }
}

int countSwapOnly(Position position, const std::vector<Step>& steps)
{
    int count = 0;
    for (const Step step : steps)
        count += position.play(step) == StepEffect::SwapOnly ? 1 : 0;
    return count;
}

// The plan's walk within `bounds`: a win it finds is the answer.
bool walkThePlan(const Position& start,
                 const PlanWalk::Bounds& bounds,
                 const PlanWalk::Options& options,
                 SearchResult& result)
{
    ValuePlan plan;
    plan.readBackwardsInside(options.insideTakeSets);
    PlanWalk walk(plan, options);
    const bool won = walk.run(start, bounds);
    result.nodes += walk.nodes();
    result.mostCleared = std::max(result.mostCleared, walk.mostCleared());
    if (!won)
        return false;
    result.verdict = Verdict::Win;
    result.steps = walk.path();
    result.swapOnlySteps = countSwapOnly(start, result.steps);
    return true;
}

}  // namespace

bool hopeless(const Position& position)
{
    if (position.won())
        return false;
    // Tile 100 goes as the tile before the final pair.
    const bool finalPairNext = position.cleared() == kClearedBeforeFinal;
    if (position.live(kHundred) == finalPairNext)
        return true;
    // Cells never fill again, so a tile alone in its row and its column can
    // never be clicked with a partner: it can take part in no swap, the final
    // pair included, and can only go as the result of two other tiles.
    const auto alone = [&](int value) {
        const int cell = position.cellOf(value);
        return position.inRow(cell / kSide) == 1 && position.inColumn(cell % kSide) == 1;
    };
    bool finalPairLeft = false;
    position.forEachLive([&](int value) {
        finalPairLeft = finalPairLeft ||
            (value < kHundred / 2 && position.live(kHundred - value) && !alone(value) &&
             !alone(kHundred - value));
    });
    if (!finalPairLeft)
        return true;
    bool stuck = false;
    position.forEachLive([&](int value) {
        stuck = stuck || (value != kHundred && alone(value) && !sumOfTwoOthers(position, value));
    });
    return stuck;
}

namespace {

// The depth-first attempts in rounds of growing swap-only allowances, till
// one settles the start or the search stops; called again after a stop, it
// goes on where it left off.
class Rounds {
public:
    Rounds(Search& search, const SearchOptions& options) : search_(search), options_(options) {}

    Verdict run(const Position& start)
    {
        while (round_ < options_.swapRounds.size()) {
            const int allowance = options_.swapRounds[round_];
            // With restarts, every other attempt may also make a few
            // swap-only steps; only an attempt with the round's own allowance
            // can prove.
            const bool probe = options_.restartNodes != 0 && search_.nodes() >= options_.probesAfter &&
                tries_ % options_.probeEvery == options_.probeEvery - 1;
            const std::uint64_t nodeLimit = options_.restartNodes * lubyTerm(tries_ + 1);
            if (search_.attempt(start,
                                probe ? std::max(allowance, options_.probeAllowance) : allowance,
                                nodeLimit,
                                options_.restartNodes != 0 ? tries_ + 1 : 0))
                return Verdict::Win;
            if (search_.stopped())
                return Verdict::Unknown;
            ++tries_;
            if (search_.limited() || probe)
                continue;
            if (!search_.heldBack())
                return Verdict::None;
            ++round_;
            tries_ = 0;
        }
        return Verdict::Unknown;
    }

private:
    Search& search_;
    const SearchOptions& options_;
    std::size_t round_ = 0;
    std::uint64_t tries_ = 0;
};

}  // namespace

namespace {

// The plan's walks one after the other from alongsideFrom per cent of the
// time limit (alongsideAtLatest at the latest) on, each for an equal part of
// the rest, till one wins (then `won` is set) or `stop` is.
void walkInTurn(const Position& start,
                const SearchLimits& limits,
                const SearchOptions& options,
                Clock::time_point began,
                const std::atomic<bool>& stop,
                std::atomic<bool>& won,
                SearchResult& outcome)
{
    // Most starts are settled by the search alone within moments: the walks
    // wait that long, so that those are settled the same way every time.
    const Clock::time_point from = began +
        std::min<Clock::duration>(limits.timeLimit * options.alongsideFrom / 100, options.alongsideAtLatest);
    while (Clock::now() < from && !stop.load(std::memory_order_relaxed))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int count = static_cast<int>(options.walksAlongside.size());
    for (int i = 0; i < count && !stop.load(std::memory_order_relaxed); ++i) {
        const Clock::time_point deadline = from + (began + limits.timeLimit - from) * (i + 1) / count;
        // A walk that has gone astray, or has seen all it can see, starts
        // over with another tie-break, a fresh plan of values and the next
        // reach, after walkRestartNodes positions times 1, 1, 2, 1, 1, 2, 4,
        // …: the positions one walk takes to a win differ a hundredfold
        // between tie-breaks and reaches.
        PlanWalk::Options walk = options.walksAlongside[static_cast<std::size_t>(i)];
        const std::uint64_t firstSeed = walk.seed;
        for (std::uint64_t tries = 0; !stop.load(std::memory_order_relaxed) && Clock::now() < deadline;
             ++tries) {
            walk.seed = firstSeed + tries;
            if (!options.walkReaches.empty())
                walk.reach = options.walkReaches[tries % options.walkReaches.size()];
            const std::uint64_t nodeLimit =
                options.walkRestartNodes == 0 ? 0 : options.walkRestartNodes * lubyTerm(tries + 1);
            if (walkThePlan(start, PlanWalk::Bounds{deadline, &stop, nodeLimit}, walk, outcome)) {
                won.store(true, std::memory_order_relaxed);
                return;
            }
            if (options.walkRestartNodes == 0)
                break;
        }
    }
}

// The depth-first search on this thread, the walks on a second one, both
// for the whole time; the first to settle the start stops the other. A
// cancel reaches the walks through this thread, which stops them.
SearchResult
solveWithWalksAlongside(const Position& start, const SearchLimits& limits, const SearchOptions& options)
{
    const Clock::time_point began = Clock::now();
    std::atomic<bool> stop{false};
    std::atomic<bool> walkWon{false};
    SearchResult walked;
    std::atomic<bool> walkEnded{false};
    std::thread walker([&] {
        walkInTurn(start, limits, options, began, stop, walkWon, walked);
        walkEnded.store(true, std::memory_order_release);
    });
    SearchResult result;
    Search search(limits, options);
    search.alsoStopOn(&walkWon);
    if (search.judgeStart(start) == ValuePlan::Outlook::Dead) {
        result.verdict = Verdict::None;
    } else {
        Rounds rounds(search, options);
        result.verdict = rounds.run(start);
    }
    // Settled here, or cancelled: the walks stop. Otherwise (every round
    // tried, or the time is up) they have the rest of the time, and a cancel
    // still reaches them through here.
    const auto cancelled = [&] { return limits.cancel && limits.cancel->load(std::memory_order_relaxed); };
    while (!walkEnded.load(std::memory_order_acquire)) {
        if (result.verdict != Verdict::Unknown || cancelled())
            stop.store(true, std::memory_order_relaxed);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    walker.join();
    if (result.verdict == Verdict::Win) {
        result.steps = search.path();
    } else if (result.verdict == Verdict::Unknown && walked.verdict == Verdict::Win) {
        result.verdict = Verdict::Win;
        result.steps = walked.steps;
    }
    result.swapOnlySteps = countSwapOnly(start, result.steps);
    result.nodes = search.nodes() + walked.nodes;
    result.mostCleared = std::max(search.mostCleared(), walked.mostCleared);
    result.milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count();
    return result;
}

// The depth-first search, then the plan's walks, then the depth-first
// search again, each for its share of the time, on this thread alone.
SearchResult solveInTurns(const Position& start, const SearchLimits& limits, const SearchOptions& options)
{
    const Clock::time_point began = Clock::now();
    SearchResult result;
    const auto share = [&](int percent) { return began + limits.timeLimit * percent / 100; };
    Search search(limits, options);
    const auto finish = [&] {
        if (result.verdict == Verdict::Win && result.steps.empty()) {
            result.steps = search.path();
            result.swapOnlySteps = countSwapOnly(start, result.steps);
        }
        result.nodes += search.nodes();
        result.mostCleared = std::max(result.mostCleared, search.mostCleared());
        result.milliseconds =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count();
        return result;
    };
    if (search.judgeStart(start) == ValuePlan::Outlook::Dead) {
        result.verdict = Verdict::None;
        return finish();
    }
    // The depth-first search, then the plan's walks, then the depth-first
    // search again where it left off, each till the end of its share.
    Rounds rounds(search, options);
    const bool walking = options.walkShare > 0 && !options.walks.empty();
    if (walking)
        search.resumeUntil(std::min(share(options.walkFrom), began + limits.timeLimit));
    result.verdict = rounds.run(start);
    const auto cancelled = [&] { return limits.cancel && limits.cancel->load(std::memory_order_relaxed); };
    if (result.verdict != Verdict::Unknown || !walking || cancelled())
        return finish();
    int walkEnd = options.walkFrom;
    for (const PlanWalk::Options& walk : options.walks) {
        walkEnd += options.walkShare;
        if (Clock::now() >= share(walkEnd))
            continue;
        const PlanWalk::Bounds bounds{
            std::min(share(walkEnd), began + limits.timeLimit), limits.cancel, limits.nodeLimit};
        if (walkThePlan(start, bounds, walk, result))
            return finish();
        if (cancelled())
            return finish();
    }
    if (limits.nodeLimit != 0 && search.nodes() >= limits.nodeLimit)
        return finish();
    search.resumeUntil(began + limits.timeLimit);
    result.verdict = rounds.run(start);
    return finish();
}

}  // namespace

SearchResult solve(const Position& start, const SearchLimits& limits, const SearchOptions& options)
{
    if (!options.walksAlongside.empty() && limits.nodeLimit == 0)
        return solveWithWalksAlongside(start, limits, options);
    return solveInTurns(start, limits, options);
}

}  // namespace kalvenor::solver
