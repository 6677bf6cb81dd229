// The values check: the game with the tiles' places forgotten but for their
// groups of cells. Its cut-offs must never call a value set dead that a
// plain search of the same game finishes, and they must see at once what
// can be worked out by hand.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "solver/position.h"
#include "solver/random_play.h"
#include "solver/value_plan.h"

namespace kalvenor {
namespace {

using solver::kHundred;
using solver::Position;
using solver::ValuePlan;
using Outlook = solver::ValuePlan::Outlook;

// Tiles as (cell, value), cells row by row from the top left.
Position positionOf(const std::vector<std::pair<int, int>>& tiles, int hundredRest)
{
    std::array<int, solver::kCells> cells{};
    for (const auto& [cell, value] : tiles)
        cells[static_cast<std::size_t>(cell)] = value;
    return *Position::fromCells(cells, solver::kHundredRestClearings - hundredRest);
}

struct ValueEndgame {
    const char* name;
    std::vector<std::pair<int, int>> tiles;
    int hundredRest;
    std::uint64_t budget;  // value sets searched at most, 0 for no bound
    Outlook expected;
};

class ValuePlanByHandTest : public ::testing::TestWithParam<ValueEndgame> {};

TEST_P(ValuePlanByHandTest, JudgesAsWorkedOutByHand)
{
    const ValueEndgame& endgame = GetParam();
    const Position position = positionOf(endgame.tiles, endgame.hundredRest);
    ValuePlan plan;
    EXPECT_EQ(plan.judge(position, endgame.budget), endgame.expected);
    // Read backwards, by the values tile 100 takes, the answer is the same.
    EXPECT_EQ(ValuePlan{}.judgeByTakes(position, 0), endgame.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ByHand,
    ValuePlanByHandTest,
    ::testing::Values(
        // All in the top row. 1 + 20 clears 21 and 99 + 21 clears 20: each
        // of 20 and 21 is a sum, but only while the other stays, so tile 100
        // must take one of them, and the rest lets it take none before
        // 1 + 99 clears it. Seen at the first value set.
        ValueEndgame{
            "SumsInACircleHundredAsleep", {{0, 1}, {1, 99}, {2, 20}, {3, 21}, {4, 100}}, 2, 1, Outlook::Dead},
        // Awake after one clearing: 1 + 20 clears 21, tile 100 takes 20,
        // 1 + 99 clears 100, and the final pair.
        ValueEndgame{
            "SumsInACircleHundredWakes", {{0, 1}, {1, 99}, {2, 20}, {3, 21}, {4, 100}}, 1, 0, Outlook::Alive},
        // No two others sum to 98: tile 100 must take it. 3 is 99 + 4 and 4
        // is 1 + 3, each only while the other stays: tile 100 must take one
        // of them too, but three clearings come before it goes, room for one.
        ValueEndgame{
            "OrphanAndACircle", {{0, 1}, {1, 99}, {2, 98}, {3, 3}, {4, 4}, {5, 100}}, 0, 1, Outlook::Dead},
        // 30, 31 and 40, 41 each in a circle of sums with 1 and 99: tile 100
        // must take one value of each, four clearings apart, and only four
        // come before it goes.
        ValueEndgame{"TwoCirclesForOneHundred",
                     {{0, 1}, {1, 99}, {2, 30}, {3, 31}, {4, 40}, {5, 41}, {6, 100}},
                     0,
                     0,
                     Outlook::Dead},
        // 20 stands apart from the others' group: no two of them sum to it
        // and tile 100 cannot reach it.
        ValueEndgame{
            "OrphanOutOfTheHundredsReach", {{0, 1}, {1, 99}, {2, 100}, {95, 20}}, 0, 1, Outlook::Dead},
        // Tile 100 takes 20 last; before it 99 + 20 clears 19 and 1 + 20
        // clears 21.
        ValueEndgame{"SumsReachFromTheLastTaken",
                     {{0, 1}, {1, 99}, {2, 20}, {3, 21}, {4, 19}, {5, 100}},
                     0,
                     0,
                     Outlook::Alive}),
    [](const ::testing::TestParamInfo<ValueEndgame>& info) { return std::string(info.param.name); });

// The same game searched plainly: every clearing of a live value by two
// others of one group or by an awake tile 100 of its group, till tile 100
// and a pair summing to 100 in one group are left. `group` gives each
// value's group.
class PlainValueGame {
public:
    explicit PlainValueGame(const std::array<int, kHundred + 1>& group) : group_(group) {}

    bool finishes(std::vector<int> values, int rest)
    {
        std::sort(values.begin(), values.end());
        const auto key = std::make_pair(values, rest);
        if (const auto found = known_.find(key); found != known_.end())
            return found->second;
        const bool answer = search(values, rest);
        known_[key] = answer;
        return answer;
    }

private:
    bool live(const std::vector<int>& values, int value) const
    {
        return std::find(values.begin(), values.end(), value) != values.end();
    }

    bool search(const std::vector<int>& values, int rest)
    {
        if (!live(values, kHundred))
            return false;
        if (values.size() == 3) {
            const int a = values[0];
            const int b = values[1];
            return a + b == kHundred &&
                group_[static_cast<std::size_t>(a)] == group_[static_cast<std::size_t>(b)];
        }
        const auto without = [&](int value) {
            std::vector<int> left;
            for (const int v : values) {
                if (v != value)
                    left.push_back(v);
            }
            return left;
        };
        for (const int value : values) {
            if (value == kHundred)
                continue;
            if (rest == 0 && group_[static_cast<std::size_t>(value)] == group_[kHundred] &&
                finishes(without(value), solver::kHundredRestClearings))
                return true;
            for (const int a : values) {
                for (const int b : values) {
                    if (a >= b || a == kHundred || b == kHundred || a == value || b == value ||
                        group_[static_cast<std::size_t>(a)] != group_[static_cast<std::size_t>(b)] ||
                        solver::stepResult(a, b) != value)
                        continue;
                    if (finishes(without(value), std::max(rest - 1, 0)))
                        return true;
                }
            }
        }
        return false;
    }

    std::array<int, kHundred + 1> group_;
    std::map<std::pair<std::vector<int>, int>, bool> known_;
};

// A random value set: a final pair, tile 100, and `fewest` to `most` more
// values, mostly sums of two chosen before, so that many sets finish only in
// some orders; in the top row (one group) or in two groups: the top row's
// first five cells and the bottom row's last five never share a row or
// column.
struct RandomValueSet {
    std::vector<int> values;
    std::vector<std::pair<int, int>> tiles;
    std::array<int, kHundred + 1> group{};
    int rest = 0;
};

RandomValueSet randomValueSet(std::mt19937& random, int fewest, int most)
{
    RandomValueSet set;
    const int low = 1 + static_cast<int>(random() % 49);
    std::vector<int>& values = set.values;
    values = {low, kHundred - low, kHundred};
    const int extra = fewest + static_cast<int>(random() % static_cast<unsigned>(most - fewest + 1));
    while (static_cast<int>(values.size()) < 3 + extra) {
        const int a = values[random() % values.size()];
        const int b = values[random() % values.size()];
        const int value = random() % 4 == 0 ? 1 + static_cast<int>(random() % 99) : solver::stepResult(a, b);
        if (a != b && a != kHundred && b != kHundred && value != kHundred &&
            std::find(values.begin(), values.end(), value) == values.end())
            values.push_back(value);
    }
    // Mostly one group, so that sums are common.
    std::vector<int> cells;
    for (int cell = 0; cell < solver::kSide; ++cell)
        cells.push_back(cell);
    if (random() % 3 == 0) {
        for (int cell = 5; cell < solver::kSide; ++cell)
            cells[static_cast<std::size_t>(cell)] = 90 + cell;
    }
    std::shuffle(cells.begin(), cells.end(), random);
    // More than ten values: the rest in the second row's first five cells,
    // under the top row's, in its group.
    for (int cell = 10; cell < 15; ++cell)
        cells.push_back(cell);
    for (std::size_t k = 0; k < values.size(); ++k) {
        set.tiles.emplace_back(cells[k], values[k]);
        set.group[static_cast<std::size_t>(values[k])] = cells[k] >= 90 ? 1 : 0;
    }
    set.rest = static_cast<int>(random() % 4);
    return set;
}

// Random value sets of up to ten values.
TEST(ValuePlanTest, AgreesWithAPlainSearchOfTheValues)
{
    std::mt19937 random(20261214);
    int alive = 0;
    int dead = 0;
    for (int i = 0; i < 300; ++i) {
        const RandomValueSet set = randomValueSet(random, 2, 7);
        ValuePlan plan;
        const Outlook outlook = plan.judge(positionOf(set.tiles, set.rest), 0);
        PlainValueGame plain(set.group);
        const bool finishes = plain.finishes(set.values, set.rest);
        ASSERT_EQ(outlook, finishes ? Outlook::Alive : Outlook::Dead) << "value set " << i;
        ASSERT_EQ(ValuePlan{}.judgeByTakes(positionOf(set.tiles, set.rest), 0), outlook) << "value set " << i;
        // Forwards again, each value set entered also read backwards.
        ValuePlan both;
        both.readBackwardsInside(200);
        ASSERT_EQ(both.judge(positionOf(set.tiles, set.rest), 0), outlook) << "value set " << i;
        (finishes ? alive : dead) += 1;
    }
    // Both answers must be common, or the comparison proves little.
    EXPECT_GE(alive, 40);
    EXPECT_GE(dead, 40);
    std::cout << alive << " value sets finish, " << dead << " do not\n";
}

// Read backwards, the check must give the plain search's answer on larger
// sets too, where tile 100 takes several values and the sums between its
// takes decide.
TEST(ValuePlanTest, TakesAgreeWithAPlainSearchOnLargerSets)
{
    std::mt19937 random(20261215);
    int alive = 0;
    int dead = 0;
    for (int i = 0; i < 200; ++i) {
        const RandomValueSet set = randomValueSet(random, 8, 11);
        PlainValueGame plain(set.group);
        const bool finishes = plain.finishes(set.values, set.rest);
        const Position position = positionOf(set.tiles, set.rest);
        ASSERT_EQ(ValuePlan{}.judgeByTakes(position, 0), finishes ? Outlook::Alive : Outlook::Dead)
            << "value set " << i;
        ValuePlan both;
        both.readBackwardsInside(200);
        ASSERT_EQ(both.judge(position, 0), finishes ? Outlook::Alive : Outlook::Dead) << "value set " << i;
        (finishes ? alive : dead) += 1;
    }
    EXPECT_GE(alive, 30);
    EXPECT_GE(dead, 30);
    std::cout << alive << " value sets finish, " << dead << " do not\n";
}

// The fifth position the solver benchmark draws from seeded random clearing
// play: its values cannot finish, which takes the values check millions of
// value sets to prove.
Position positionSlowToJudge()
{
    return solver::hopefulPositions(20261213, 5).back();
}

// Either flag ends a judgement: one set before it starts answers Open at
// once, and one set while it runs ends it long before its proof.
TEST(ValuePlanTest, StopsOnEitherFlag)
{
    const Position slow = positionSlowToJudge();
    for (const int which : {0, 1}) {
        std::array<std::atomic<bool>, 2> flags{};
        ValuePlan plan;
        plan.stopOn(&flags[0], &flags[1]);
        flags[static_cast<std::size_t>(which)] = true;
        EXPECT_EQ(plan.judge(slow, 0), Outlook::Open) << "flag " << which;
        EXPECT_EQ(plan.setsSearched(), 0u) << "flag " << which;

        flags[static_cast<std::size_t>(which)] = false;
        Outlook outlook = Outlook::Alive;
        std::thread judging([&] { outlook = plan.judge(slow, 0); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        flags[static_cast<std::size_t>(which)] = true;
        judging.join();
        EXPECT_EQ(outlook, Outlook::Open) << "flag " << which;
        EXPECT_LT(plan.setsSearched(), 500000u) << "flag " << which;
    }
    // Unstopped, the same judgement is still open after 500000 value sets.
    ValuePlan plan;
    EXPECT_EQ(plan.judge(slow, 500000), Outlook::Open);
}

}  // namespace
}  // namespace kalvenor
