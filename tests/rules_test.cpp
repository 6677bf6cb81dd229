// The rules as a value, against worked cases: what a step does to the board,
// its counters and tile 100's rest, and what a player may click. The engine
// and the solver both play through these same functions.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/position.h"
#include "rules/step_text.h"

namespace kalvenor::rules {
namespace {

Step step(int first, int second)
{
    return {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
}

// Cells of a fresh board are the values less one, row by row.
int homeCellOf(int value)
{
    return value - 1;
}

// A board holding only the given (cell, value) pairs.
Position boardOf(const std::vector<std::pair<int, int>>& tiles, std::int32_t hundredCooldown)
{
    std::array<int, kCells> cells{};
    for (const auto& [cell, value] : tiles)
        cells[static_cast<std::size_t>(cell)] = value;
    return *Position::fromCells(cells, hundredCooldown);
}

struct WorkedStep {
    const char* what;
    int first;
    int second;
    StepEffect effect;
    int gone;  // the value cleared, 0 for none
};

class FreshBoardStep : public ::testing::TestWithParam<WorkedStep> {};

TEST_P(FreshBoardStep, DoesWhatTheRulesSay)
{
    const WorkedStep& worked = GetParam();
    Position board = Position::fresh();
    const Position before = board;
    EXPECT_EQ(board.effectOf(step(worked.first, worked.second)), worked.effect);
    EXPECT_EQ(board.play(step(worked.first, worked.second)), worked.effect);
    if (worked.effect == StepEffect::Refused) {
        EXPECT_EQ(board, before) << "a refused pair changes nothing";
        EXPECT_EQ(board.hash(), before.hash());
        return;
    }
    // The two tiles stand in each other's cells, unless one of them is gone.
    if (worked.gone != worked.first) {
        EXPECT_EQ(board.cellOf(worked.first), homeCellOf(worked.second));
    }
    if (worked.gone != worked.second) {
        EXPECT_EQ(board.cellOf(worked.second), homeCellOf(worked.first));
    }
    EXPECT_EQ(board.cleared(), worked.gone != 0 ? 1 : 0);
    if (worked.gone != 0) {
        EXPECT_FALSE(board.live(worked.gone));
    }
    EXPECT_NE(board.hash(), before.hash());
}

INSTANTIATE_TEST_SUITE_P(
    Worked,
    FreshBoardStep,
    ::testing::Values(WorkedStep{"not in one line", 1, 99, StepEffect::Refused, 0},
                      WorkedStep{"diagonal", 1, 12, StepEffect::Refused, 0},
                      WorkedStep{"one column", 1, 91, StepEffect::Cleared, 92},
                      WorkedStep{"past one hundred", 91, 11, StepEffect::Cleared, 2},
                      WorkedStep{"one row", 3, 7, StepEffect::Cleared, 10},
                      WorkedStep{"with tile 100 clears the partner", 10, 100, StepEffect::Cleared, 10},
                      WorkedStep{"sum of 100 clears tile 100", 40, 60, StepEffect::Cleared, 100}),
    [](const ::testing::TestParamInfo<WorkedStep>& info) { return "case" + std::to_string(info.index); });

TEST(RulesTest, SwapOnlyWhenTheResultIsGone)
{
    Position board = Position::fresh();
    ASSERT_EQ(board.play(step(1, 91)), StepEffect::Cleared);
    // The same pair again names 92 once more: gone, so the swap alone stands.
    EXPECT_EQ(board.play(step(1, 91)), StepEffect::SwapOnly);
    EXPECT_EQ(board.cellOf(1), homeCellOf(1));
    EXPECT_EQ(board.cellOf(91), homeCellOf(91));
    EXPECT_EQ(board.cleared(), 1);
    EXPECT_EQ(board.hundredCooldown(), kFreshHundredCooldown + 1) << "only clearings count";
}

TEST(RulesTest, HundredRestsForThreeClearingsWithoutIt)
{
    Position board = Position::fresh();
    EXPECT_TRUE(board.clickable(kHundred));
    ASSERT_EQ(board.play(step(91, 100)), StepEffect::Cleared);  // clears 91, tile 100 to 91's cell
    EXPECT_EQ(board.hundredCooldown(), 0);
    EXPECT_EQ(board.hundredRest(), kHundredRestClearings);
    EXPECT_FALSE(board.clickable(kHundred));
    EXPECT_FALSE(board.legal(step(100, 1)));
    // A swap that clears nothing does not count.
    ASSERT_EQ(board.play(step(2, 12)), StepEffect::Cleared);  // 14
    ASSERT_EQ(board.play(step(2, 12)), StepEffect::SwapOnly);
    ASSERT_EQ(board.play(step(3, 13)), StepEffect::Cleared);  // 16
    EXPECT_EQ(board.hundredRest(), 1);
    EXPECT_FALSE(board.clickable(kHundred));
    ASSERT_EQ(board.play(step(4, 15)), StepEffect::Refused);
    ASSERT_EQ(board.play(step(5, 15)), StepEffect::Cleared);  // 20
    EXPECT_EQ(board.hundredRest(), 0);
    EXPECT_TRUE(board.clickable(kHundred));
    EXPECT_EQ(board.hundredCooldown(), kHundredRestClearings);
}

TEST(RulesTest, RestingHundredStillPlaysWhenNamed)
{
    // What a step does does not ask whether a player could click it: a
    // demonstration names tile 100 at rest and its step is played.
    Position board = Position::fresh();
    ASSERT_EQ(board.play(step(91, 100)), StepEffect::Cleared);
    ASSERT_FALSE(board.legal(step(100, 1)));
    EXPECT_EQ(board.play(step(100, 1)), StepEffect::Cleared);  // tile 100 stands in 91's cell, 1 above it
    EXPECT_FALSE(board.live(1));
    EXPECT_EQ(board.hundredCooldown(), 0) << "the rest starts again";
}

TEST(RulesTest, RestEndsWithTileHundredButTheCountGoesOn)
{
    Position board = Position::fresh();
    ASSERT_EQ(board.play(step(91, 100)), StepEffect::Cleared);
    ASSERT_EQ(board.play(step(40, 60)), StepEffect::Cleared);  // clears tile 100, resting or not
    EXPECT_FALSE(board.live(kHundred));
    EXPECT_EQ(board.hundredRest(), 0);
    EXPECT_EQ(board.hundredCooldown(), 1);
}

TEST(RulesTest, FinalPairWinsOnlyAtNinetyEightCleared)
{
    Position last = boardOf({{0, 30}, {9, 70}}, kFreshHundredCooldown);
    ASSERT_EQ(last.cleared(), kClearedBeforeFinal);
    EXPECT_EQ(last.play(step(70, 30)), StepEffect::Final);
    EXPECT_TRUE(last.won());
    EXPECT_EQ(last.cleared(), kCells);
    EXPECT_EQ(last.liveCount(), 0);

    // Three left: the same pair clears tile 100 instead.
    Position three = boardOf({{0, 30}, {9, 70}, {55, 100}}, kFreshHundredCooldown);
    EXPECT_EQ(three.play(step(30, 70)), StepEffect::Cleared);
    EXPECT_FALSE(three.won());

    // The last two with tile 100: the other one goes, tile 100 stays alone.
    Position withHundred = boardOf({{0, 5}, {9, 100}}, kFreshHundredCooldown);
    EXPECT_EQ(withHundred.play(step(5, 100)), StepEffect::Cleared);
    EXPECT_FALSE(withHundred.won());
    EXPECT_EQ(withHundred.cleared(), 99);
}

TEST(RulesTest, BoardsFromCellsRejectRepeatsAndStrangers)
{
    std::array<int, kCells> cells{};
    cells[0] = 7;
    cells[1] = 7;
    EXPECT_FALSE(Position::fromCells(cells, 0));
    cells[1] = 101;
    EXPECT_FALSE(Position::fromCells(cells, 0));
    cells[1] = 8;
    EXPECT_FALSE(Position::fromCells(cells, -1));
    ASSERT_TRUE(Position::fromCells(cells, 0));
    EXPECT_EQ(Position::fromCells(cells, 0)->liveCount(), 2);
    EXPECT_EQ(Position::empty().liveCount(), 0);
}

TEST(RulesTest, RestBeyondThreeClearingsIsOneBoard)
{
    // Boards that differ only in how long ago tile 100 woke are the same
    // board to a search.
    const Position woke = *Position::fromCells({}, kHundredRestClearings);
    const Position longAwake = *Position::fromCells({}, kHundredRestClearings + 5);
    EXPECT_EQ(woke, longAwake);
    EXPECT_EQ(woke.hash(), longAwake.hash());
}

struct CaptionCase {
    int value;
    const char* caption;
};

TEST(RulesTest, CaptionsAndStepLines)
{
    for (const CaptionCase row : {CaptionCase{1, "01"}, {9, "09"}, {10, "10"}, {99, "99"}, {100, "100"}})
        EXPECT_EQ(tileCaption(row.value), row.caption);
    EXPECT_EQ(stepLine(step(1, 91)), "01,91");
    EXPECT_EQ(stepLine(step(100, 5)), "100,05");
    EXPECT_EQ(stepLineText("01", "91"), "01,91\r\n");
}

}  // namespace
}  // namespace kalvenor::rules
