#pragma once

// A search for a win that follows the plan of values (see ValuePlan): from
// each position, the plan's next clearing, brought within reach by the
// fewest swap-only steps found breadth first (a few ways of doing it, each
// leaving other tiles in other cells), or when none lies within that reach,
// by carrying one of its two tiles across the board into line with the other
// (see tile_travel.h); then every clearing at hand. Every
// position is judged by its values first and dropped when they cannot
// finish. It finds wins that need many swap-only steps, which the plain
// depth-first search rarely reaches; it proves nothing when it finds none.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/position.h"
#include "solver/stamped_set.h"
#include "solver/value_plan.h"
#include "solver/visited_table.h"

namespace kalvenor::solver {

class PlanWalk {
public:
    struct Bounds {
        std::chrono::steady_clock::time_point deadline;
        const std::atomic<bool>* cancel = nullptr;
        // Positions entered at most, 0 for no bound.
        std::uint64_t nodeLimit = 0;
    };

    struct Options {
        // Swap-only steps at most before the plan's clearing.
        int reach = 3;
        // Ways of reaching it tried at most, and positions looked at while
        // looking for them.
        std::size_t ways = 8;
        std::size_t looked = 5000;
        // None within reach: one of the two tiles travels into line with
        // the other by up to this many swap-only steps (see tile_travel.h;
        // 0: not).
        int travel = 12;
        // Value sets the values check searches at most per position.
        std::uint64_t planBudget = 2000;
        // Each of them also read backwards, with at most this many sets of
        // takes (see ValuePlan::readBackwardsInside; 0: not).
        std::uint64_t insideTakeSets = 200;
        // Breaks ties in the plan of values (0: value order).
        std::uint64_t seed = 0;
    };

    PlanWalk(ValuePlan& plan, const Options& options) : plan_(plan), options_(options) {}

    // True when a win was found: then path() leads to it.
    bool run(const Position& start, const Bounds& bounds);
    const std::vector<Step>& path() const { return path_; }
    std::uint64_t nodes() const { return nodes_; }
    int mostCleared() const { return mostCleared_; }

private:
    // A way to a clearing: the steps, the last of them the clearing, and the
    // position after them.
    struct Way {
        std::vector<Step> steps;
        Position after;
    };

    // A position the breadth-first search for a way has reached, and how.
    struct Reached {
        Position position;
        std::int32_t parent;
        Step step;
    };

    bool explore(const Position& position);
    void waysTo(const Position& position, ValuePlan::Next next, std::vector<Way>& ways);
    void travelTo(const Position& position, ValuePlan::Next next, std::vector<Way>& ways) const;
    bool timeIsUp();

    ValuePlan& plan_;
    const Options& options_;
    Bounds bounds_;
    VisitedTable visited_;
    std::vector<Step> path_;
    std::vector<Reached> reached_;
    StampedSet reachedHashes_{16};
    std::uint64_t nodes_ = 0;
    int mostCleared_ = 0;
    bool stopped_ = false;
};

}  // namespace kalvenor::solver
