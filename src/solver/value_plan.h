#pragma once

// The values alone, with the tiles' exact places forgotten: can the live
// values still be cleared down to the final pair at all? Only which tiles
// can ever meet is kept: two tiles swap only on one row or column, cells
// never fill again, so a tile never leaves its group of cells linked by rows
// and columns, and groups only split. Pairs are allowed within a group, as
// if every tile of it could be brought next to every other. Every win of the
// board is a win of this looser game, so a value set that cannot finish
// there proves that no win exists. Besides the values no sum can clear, a
// value set is cut when, read backwards from the final pair, sums cannot
// reach every value without tile 100 taking more than its rest allows.
//
// The same game read backwards (judgeByTakes) is settled by the values tile
// 100 takes and their order alone, as a rule within a few dozen sets of
// takes where the forward search may need millions of value sets.
//
// A plan that does finish names, for each value set on it, the value to
// clear next and whether tile 100 clears it: the search tries that first.
// Answers are remembered by value set, tile 100's rest and groups.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "solver/position.h"
#include "solver/value_memo.h"

namespace kalvenor::solver {

class ValuePlan {
public:
    enum class Outlook {
        Dead,   // no order of clearings finishes: no win exists
        Alive,  // an order of clearings finishes
        Open,   // not settled within the budget
    };
    // The next clearing of a plan.
    struct Next {
        int value = 0;           // the value to clear
        bool byHundred = false;  // tile 100 clears it (paired with it)
    };

    // Judges a position, searching at most `budget` value sets (0: no bound).
    Outlook judge(const Position& position, std::uint64_t budget);
    // The same judgement read backwards, by the values tile 100 takes (see
    // value_plan.cpp): searching at most `budget` sets of takes (0: no bound).
    Outlook judgeByTakes(const Position& position, std::uint64_t budget);
    // From now on each value set the forward search enters is read
    // backwards too, with at most `takeSets` sets of takes (0: not), and
    // dropped when it cannot finish.
    void readBackwardsInside(std::uint64_t takeSets) { insideTakeSets_ = takeSets; }
    // Judging also ends, answering Open, once either flag is set (read
    // every kStopCheckEvery value sets): a long judgement stops promptly
    // when its search is cancelled.
    void stopOn(const std::atomic<bool>* first, const std::atomic<bool>* second = nullptr)
    {
        stopFlags_ = {first, second};
    }
    static constexpr std::uint64_t kStopCheckEvery = 1024;
    // The next clearing of the plan found for the position judged last;
    // nothing unless `judge` answered Alive.
    Next next() const { return lastNext_; }

    std::uint64_t setsSearched() const { return searched_; }
    // Breaks ties in the order of clearings differently (0: value order).
    void reseed(std::uint64_t seed) { seed_ = seed; }

    struct State;

private:
    using Key = ValueMemo::Key;

    // The live values, the group of cells each stands in, and tile 100's rest.
    static State stateOf(const Position& position);
    Outlook search(State& state, const Key& key);
    Key keyOf(const State& state) const;
    void remember(const Key& key, bool alive, Next next);
    int tieBreak(int move) const;
    bool stopRequested() const;

    ValueMemo memo_;
    std::uint64_t budget_ = 0;
    std::uint64_t searched_ = 0;
    std::uint64_t spent_ = 0;
    std::uint64_t seed_ = 0;
    std::uint64_t insideTakeSets_ = 0;
    Next lastNext_;
    std::array<const std::atomic<bool>*, 2> stopFlags_{};
    bool stopped_ = false;
};

}  // namespace kalvenor::solver
