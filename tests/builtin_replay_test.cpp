// The three recorded winning games, replayed step by step through the move
// rules as a demonstration does: every line a legal swap, each reaching its
// victory settlement.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/builtin_solutions.h"
#include "demo/step_script.h"
#include "engine/board.h"
#include "engine/move_engine.h"
#include "support/recording_hooks.h"

namespace kalvenor {
namespace {

using Kind = ClickOutcome::Kind;
using testing::EngineRig;

struct SolutionCase {
    int number;
    int lines;
    std::vector<int> resultGoneSteps;
    std::vector<int> hundredSteps;
    int clearingSteps;
};

std::string solutionName(const ::testing::TestParamInfo<SolutionCase>& info)
{
    return "Solution" + std::to_string(info.param.number);
}

// What the replay saw, line by line.
struct Replay {
    std::vector<int> resultGoneSteps;
    std::vector<int> hundredSteps;
    std::vector<Kind> secondClicks;
    std::vector<int> clearedBefore;
    std::string expectedStepBox;
};

class BuiltinReplayTest : public ::testing::TestWithParam<SolutionCase>, protected EngineRig {
protected:
    Replay replay(const std::vector<StepLine>& lines)
    {
        Replay seen;
        for (const StepLine& line : lines) {
            SCOPED_TRACE("line " + std::to_string(line.number) + ": " + line.text);
            EXPECT_TRUE(line.inRange);
            // No prompt: both tiles are on the board when their line comes.
            EXPECT_FALSE(tile(line.first).isNull());
            EXPECT_FALSE(tile(line.second).isNull());
            if (line.first == 100 || line.second == 100) {
                seen.hundredSteps.push_back(line.number);
                // Never played while the rule holds it: a player could do the same.
                EXPECT_TRUE(tk.enabled(tile(100)));
            }
            seen.expectedStepBox += stepLineText(tileCaption(line.first), tileCaption(line.second));
            seen.clearedBefore.push_back(game.stats.clearedTiles);

            EXPECT_EQ(demoClick(line.first).kind, Kind::Selected);
            const ClickOutcome second = demoClick(line.second);
            seen.secondClicks.push_back(second.kind);
            if (second.kind == Kind::SwapOnly)
                seen.resultGoneSteps.push_back(line.number);
        }
        return seen;
    }
};

TEST_P(BuiltinReplayTest, ReachesItsVictorySettlement)
{
    const SolutionCase& row = GetParam();
    const std::vector<StepLine> lines = readStepScript(solutionScript(row.number));
    ASSERT_EQ(static_cast<int>(lines.size()), row.lines);

    const Replay seen = replay(lines);

    EXPECT_EQ(seen.resultGoneSteps, row.resultGoneSteps);
    EXPECT_EQ(seen.hundredSteps, row.hundredSteps);
    // Every line a legal swap; only the last one is the final pair.
    for (std::size_t i = 0; i + 1 < seen.secondClicks.size(); ++i) {
        EXPECT_TRUE(seen.secondClicks[i] == Kind::Cleared || seen.secondClicks[i] == Kind::SwapOnly)
            << "line " << i + 1;
    }
    EXPECT_EQ(seen.secondClicks.back(), Kind::Final);
    // The next to last line clears tile 100 as an ordinary result at 97.
    const std::size_t nextToLast = lines.size() - 2;
    EXPECT_EQ(seen.clearedBefore[nextToLast], 97);
    EXPECT_EQ(seen.clearedBefore.back(), 98);

    ASSERT_EQ(settlements.reports.size(), 1u);
    const auto& report = settlements.reports[0];
    EXPECT_EQ(report.stats.totalSteps, row.lines);
    EXPECT_EQ(report.stats.clearingSteps, row.clearingSteps);
    EXPECT_EQ(report.stats.clearedTiles, 100);
    EXPECT_EQ(report.tilesLeft, 0);
    EXPECT_NE(report.message.find("您已消去全部方格，获得了最终的胜利！！！"), std::string::npos);

    // The step box holds the whole game in the tiles' captions; the board is fresh.
    EXPECT_EQ(tk.stepText(), seen.expectedStepBox);
    EXPECT_EQ(tilesLeft(), 100);
    EXPECT_EQ(game.stats.clearedTiles, 0);
    EXPECT_EQ(game.stats.startTick, 0);
    EXPECT_EQ(hooks.count("effect:Click"), 0);
    EXPECT_EQ(hooks.count("effect:Clear"), 0);
    EXPECT_EQ(hooks.count("effect:Swap"), row.lines);
    EXPECT_EQ(hooks.count("direct:Finale"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Solutions,
    BuiltinReplayTest,
    ::testing::Values(
        SolutionCase{1, 111, {12, 23, 34, 45, 56, 67, 78, 89, 97, 99, 103, 106}, {95, 102, 109}, 99},
        SolutionCase{2, 101, {93, 98}, {91, 99}, 99},
        SolutionCase{3, 99, {}, {91, 97}, 99}),
    solutionName);

TEST(BuiltinReplayStepBoxTest, FirstLineOfSolutionOneIsLoggedWithCaptions)
{
    EngineRig rig;
    const std::vector<StepLine> lines = readStepScript(solutionScript(1));
    ASSERT_FALSE(lines.empty());
    rig.demoClick(lines[0].first);
    rig.demoClick(lines[0].second);
    EXPECT_EQ(lines[0].text, "1,91");
    EXPECT_EQ(rig.tk.stepText(), "01,91\r\n");
}

}  // namespace
}  // namespace kalvenor
