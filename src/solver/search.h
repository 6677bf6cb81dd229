#pragma once

// Looks for a winning continuation from a position, or proves that none
// exists, within a time limit; another thread may cancel it.
//
// First the values alone are judged (see ValuePlan), read backwards and
// then, if need be, forwards: when no order of clearings can finish even
// with the tiles' places forgotten, no win exists.
//
// Then depth-first over the player's legal steps, steps that clear a tile
// first, those clearing a value that takes part in few sums and emptying a
// cell with few tiles in line first. Swap-only steps (their result tile is
// gone) are allowed in rounds: none in the first round, then a growing
// number per line of play. A position already entered with as many swap-only
// steps in hand is not searched again, nor one that cannot win (tile 100
// gone too early, no final pair left, a lone tile no sum can clear, values
// that cannot be cleared down to a final pair whatever their places).
// Attempts restart with growing node limits and other tie-breaks, every
// other one with a few swap-only steps allowed. Once the first attempts have
// found no win that clears at every step, the plan of values leads: its next
// clearing first, brought onto one line by one swap-only step when it is
// not; late in the game every clearing one swap-only step away is tried too,
// and endgames of up to 14 tiles are judged by their values more thoroughly.
// When an attempt of a round runs to its end without once being held back by
// its allowance, every reachable position has been seen: no win exists.
//
// Walks of the plan of values (see PlanWalk) run on a second thread beside
// it; without one (or with a node limit), they have their turn part of the
// way through the time, when nothing is settled yet, and the attempts go on
// where they stopped after them. A walk brings the plan's next clearing into
// line by a few swap-only steps found breadth first, or by carrying one of
// its tiles across the board cell by cell: most wins the depth-first attempts
// do not find in time need tiles moved that far. A walk beside the search
// starts over now and then with another tie-break and reach: how soon one
// walk comes upon a win depends on those far more than on its length.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/plan_walk.h"
#include "solver/position.h"

namespace kalvenor::solver {

enum class Verdict { Win, None, Unknown };

struct SearchLimits {
    std::chrono::milliseconds timeLimit{2000};
    // Set from any thread to end the search early; it then answers Unknown.
    const std::atomic<bool>* cancel = nullptr;
    // Positions to search at most, 0 for no bound: the same answer on any
    // machine.
    std::uint64_t nodeLimit = 0;
};

// A walk of the plan judging at most `sets` value sets per position.
inline PlanWalk::Options walkJudging(std::uint64_t sets)
{
    PlanWalk::Options options;
    options.planBudget = sets;
    return options;
}

// Ways of searching, kept so that they can be measured against each other.
struct SearchOptions {
    enum class Order {
        AsListed,   // steps in board order
        Mobility,   // steps leaving the most clearing steps first
        HighFirst,  // steps clearing the highest value first
        Richness,   // steps clearing the value that takes part in the fewest sums first
        Balanced,   // as Richness, also counting the tiles in line with the cell emptied
    };
    Order order = Order::Balanced;
    // Positions with more live tiles than this keep board order (counting
    // every child's steps costs more than it saves there).
    int mobilityFrom = 100;
    // Positions with at most planUpTo live tiles are first judged by their
    // values alone (see ValuePlan): value sets searched at most per
    // position, and at the start (whatever its size), in
    // attempts of planUnit times 1, 1, 2, 1, 1, 2, 4, … sets with other
    // tie-breaks, up to rootPlanShare per cent of the time limit and
    // rootPlanSets sets.
    int planUpTo = 100;
    std::uint64_t planBudget = 1;
    // The same for positions with at most firstPlanUpTo live tiles.
    std::uint64_t endPlanBudget = 300;
    std::uint64_t planUnit = 1000;
    int rootPlanShare = 40;
    std::uint64_t rootPlanSets = 300000;
    // Before those, the start's values read backwards (ValuePlan::judgeByTakes),
    // searching at most this many sets of tile 100's takes (0: not at all).
    std::uint64_t rootTakeSets = 20000;
    // Once the plan leads (see bridgesAfter), positions with at most
    // takesUpTo live tiles whose values the forward judgement has not found
    // a plan for are read backwards too, with at most takeSets sets of
    // takes: every position whose values cannot finish is cut at once.
    int takesUpTo = 100;
    std::uint64_t takeSets = 200;
    // The forward judgement reads each value set it enters backwards too,
    // with at most this many sets of takes (0: not), and so follows only
    // value sets that can finish (see ValuePlan::readBackwardsInside).
    std::uint64_t insideTakeSets = 200;
    // Follow the plan of values: its next clearing first, brought onto one
    // line by one swap-only step when it is not.
    bool followPlan = true;
    // Positions with at most this many live tiles also try every clearing
    // one swap-only step away, before swap-only steps in general.
    int bridgeAllUpTo = 20;
    // Positions with at most this many live tiles make swap-only steps
    // without spending the allowance.
    int freeSwapsUpTo = 7;
    // Balanced order: weights of the sums and of the tiles in line.
    int sumWeight = 1;
    int lineWeight = 2;
    // Restarts: an attempt gives up after this many positions times the
    // next term of 1, 1, 2, 1, 1, 2, 4, … and the next breaks ties otherwise
    // (0: a single attempt per round).
    std::uint64_t restartNodes = 2000;
    // Swap-only steps allowed in every probeEvery-th attempt when restarting.
    int probeAllowance = 8;
    std::uint64_t probeEvery = 2;
    // No such attempt before this many positions were searched: wins that
    // clear at every step come first.
    std::uint64_t probesAfter = 20000;
    // Nor a swap-only step of the plan, of the late game or a free one, nor
    // the plan's order; till then only positions with at most firstPlanUpTo
    // live tiles are judged by their values.
    std::uint64_t bridgesAfter = 20000;
    int firstPlanUpTo = 8;
    // From then on, positions with at most this many live tiles get the
    // larger budget: a win that needs swap-only steps is rarely found
    // without cutting the endgames that cannot finish early.
    int laterPlanUpTo = 14;
    // The swap-only allowances tried in turn.
    std::vector<int> swapRounds{0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};
    // The plan's walks (see PlanWalk) take walkShare per cent of the time
    // each, one after the other from walkFrom per cent on, when the
    // depth-first search has settled nothing by then; it goes on after them.
    // Walks that judge the values more or less thoroughly find different
    // wins.
    int walkFrom = 30;
    int walkShare = 15;
    std::vector<PlanWalk::Options> walks{walkJudging(2000), walkJudging(200)};
    // Walks on a second thread beside the depth-first search instead, both
    // till the time limit, each walk here for an equal part of it (none:
    // the walks above take turns with the search). Never with a node limit,
    // whose answer must not depend on the machine.
    std::vector<PlanWalk::Options> walksAlongside{walkJudging(2000)};
    // They begin at this per cent of the time limit: the many starts the
    // search settles at once are settled the same way every time, on one
    // thread.
    int alongsideFrom = 10;
    // Nor later than this, however long the time limit: a hint given five
    // seconds waits no longer for its walks than the benchmark's two.
    std::chrono::milliseconds alongsideAtLatest{200};
    // Each walk alongside starts over with the next tie-break (and a fresh
    // plan of values) after this many positions times the next term of 1,
    // 1, 2, 1, 1, 2, 4, …, till its time is up (0: one walk, to its end), ...
    std::uint64_t walkRestartNodes = 20000;
    // ... bringing the plan's clearings within reach by up to this many
    // swap-only steps breadth first, each in turn (none: the walk's own).
    // Within one, tiles are carried by travel more often, and a walk looks
    // at far fewer positions per clearing: over many tie-breaks, wins come
    // sooner so than within three, even those once only found with three.
    std::vector<int> walkReaches{1, 1, 1, 2};
};

struct SearchResult {
    Verdict verdict = Verdict::Unknown;
    std::vector<Step> steps;  // the winning continuation
    int swapOnlySteps = 0;    // steps of it that clear nothing
    std::uint64_t nodes = 0;  // positions entered
    int mostCleared = 0;      // the most tiles cleared on any line searched
    std::int64_t milliseconds = 0;
};

SearchResult solve(const Position& start, const SearchLimits& limits, const SearchOptions& options = {});

// No win can follow: tile 100 is gone, or no two live tiles sum to 100.
bool hopeless(const Position& position);

}  // namespace kalvenor::solver
