/*
 * Checks the recorded game scripts twice over: as text, for size, line breaks, number form and
 * captions, and as games, by playing them on a small board of its own. readStepScript turns the
 * text into StepLines, and ReplayBoard applies these in order and gathers counters, step numbers
 * and faults in a Replay. The parameterised tests compare both views with one SolutionCase row per
 * script. ReplayBoard carries its own form of the move rules and does not call the move engine, so
 * a change of the rules has to be made here as well.
 */
#include "demo/builtin_solutions.h"

#include "demo/step_script.h"
#include "engine/board.h"
#include "support/table_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvenor {
namespace {

constexpr int kHundred = 100;

// A replay of a script on a fresh board with the move rules, kept as small
// as possible: cells, live tiles, the hundred lock and the counters.
struct Replay {
    std::vector<std::string> faults;
    std::vector<int> stepsWithoutClearing;
    std::vector<int> stepsWithHundred;
    int totalSteps = 0;
    int clearingSteps = 0;
    int clearedTiles = 0;
    bool won = false;
};

// Holds one game's state, and play does not reset it, so each script needs a new ReplayBoard.
class ReplayBoard {
public:
    ReplayBoard()
    {
        // Tiles are indexed by their value, so slot 0 stays unused. Value 91 starts in row 9,
        // column 0, in the same column as value 1 in row 0.
        for (int value = 1; value <= kTileCount; ++value) {
            row_[value] = (value - 1) / 10;
            column_[value] = (value - 1) % 10;
            live_[value] = true;
        }
    }

    Replay play(const std::vector<StepLine>& lines)
    {
        Replay replay;
        for (const StepLine& line : lines) {
            playLine(line, replay);
            // Line numbers count from 1, so the last line's number equals the script's length. A
            // win on an earlier line is a fault, and the rest is not played.
            if (replay.won && line.number != static_cast<int>(lines.size())) {
                replay.faults.push_back("the game ends before line " + std::to_string(line.number + 1));
                break;
            }
        }
        return replay;
    }

private:
    void playLine(const StepLine& line, Replay& replay)
    {
        const std::string where = "line " + std::to_string(line.number) + ": ";
        const int a = line.first;
        const int b = line.second;
        // inRange comes first because the numbers index live_; the short circuit keeps an
        // out-of-range value from reading past the array.
        if (!line.inRange || !live_[a] || !live_[b] || a == b) {
            replay.faults.push_back(where + "does not name two live tiles");
            return;
        }
        if (row_[a] != row_[b] && column_[a] != column_[b]) {
            replay.faults.push_back(where + "the tiles share no row or column");
            return;
        }
        std::swap(row_[a], row_[b]);
        std::swap(column_[a], column_[b]);
        ++replay.totalSteps;
        const bool withHundred = a == kHundred || b == kHundred;
        if (withHundred) {
            replay.stepsWithHundred.push_back(line.number);
            // cooldown_ counts the clearing steps since tile 100 last took part in one, and three
            // must lie between. The fault is noted and the step still plays on.
            if (cooldown_ <= 2) {
                replay.faults.push_back(where + "tile 100 is still locked");
            }
        }
        const int sum = a + b;
        // Sums above 100 wrap: 82 and 100 give 182, so the result is 82, and a swap with tile 100
        // thus clears its partner. A sum of exactly 100 stays 100.
        const int result = sum > kHundred ? sum - kHundred : sum;
        // Has to come before the live_ test below. With 98 tiles gone, 1 and 99 give 100, but tile
        // 100 was already cleared by the line before, so the later test would log this as a step
        // without clearing. The closing pair is one clearing step but takes two tiles, hence 99
        // clearing steps for 100 tiles.
        if (replay.clearedTiles == 98 && result == kHundred) {
            live_[a] = live_[b] = false;
            replay.clearedTiles = kTileCount;
            ++replay.clearingSteps;
            replay.won = true;
            return;
        }
        // The swap stands even when its result is already gone. Returning here leaves cooldown_
        // alone, so such a step does not help to unlock tile 100.
        if (!live_[result]) {
            replay.stepsWithoutClearing.push_back(line.number);
            return;
        }
        ++replay.clearedTiles;
        cooldown_ = withHundred ? 0 : cooldown_ + 1;
        live_[result] = false;
        ++replay.clearingSteps;
    }

    std::array<int, kTileCount + 1> row_{};
    std::array<int, kTileCount + 1> column_{};
    std::array<bool, kTileCount + 1> live_{};
    // Starts past the lock, so tile 100 may be moved from the first line on.
    int cooldown_ = 3;
};

struct SolutionCase : testing::SolutionRow {
    std::size_t bytes;
    std::size_t lines;
    bool twoDigitCaptions;
    std::vector<int> stepsWithoutClearing;
    std::vector<int> stepsWithHundred;
    std::vector<std::string> linesWithHundred;  // in their written order
    std::string lastLine;
};

class BuiltinSolutionTest : public ::testing::TestWithParam<SolutionCase> {
protected:
    std::string_view script() const { return solutionScript(GetParam().number); }
    std::vector<StepLine> lines() const { return readStepScript(script()); }
};

TEST_P(BuiltinSolutionTest, HasItsSizeAndLineCount)
{
    const SolutionCase& c = GetParam();
    EXPECT_EQ(script().size(), c.bytes);
    EXPECT_EQ(lines().size(), c.lines);
    EXPECT_EQ(splitText(script(), "\r\n").size(), c.lines);
}

TEST_P(BuiltinSolutionTest, HoldsOnlyDigitsCommasAndLineBreaks)
{
    const std::string_view text = script();
    ASSERT_FALSE(text.empty());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Checked from both sides: a CR needs an LF after it and an LF needs a CR before it. The
        // bounds are asserted first, so text[i + 1] and text[i - 1] stay inside the script.
        if (c == '\r') {
            ASSERT_LT(i + 1, text.size()) << "CR at the very end";
            ASSERT_EQ(text[i + 1], '\n') << "bare CR at " << i;
        } else if (c == '\n') {
            ASSERT_GT(i, 0U);
            ASSERT_EQ(text[i - 1], '\r') << "bare LF at " << i;
        } else {
            ASSERT_TRUE((c >= '0' && c <= '9') || c == ',') << "byte " << static_cast<int>(c) << " at " << i;
        }
    }
}

TEST_P(BuiltinSolutionTest, EndsWithoutLineBreak)
{
    const std::string_view text = script();
    ASSERT_GE(text.size(), 2U);
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
}

TEST_P(BuiltinSolutionTest, EveryLineIsInRangeAndWrittenInItsForm)
{
    const SolutionCase& c = GetParam();
    for (const StepLine& line : lines()) {
        SCOPED_TRACE("line " + std::to_string(line.number) + ": " + line.text);
        EXPECT_TRUE(line.inRange);
        const std::string expected = c.twoDigitCaptions
            ? tileCaption(line.first) + "," + tileCaption(line.second)
            : std::to_string(line.first) + "," + std::to_string(line.second);
        EXPECT_EQ(line.text, expected);
    }
}

// The pair 1 and 99 comes twice because its sum of 100 first clears tile 100 itself and then, with
// just the two left, ends the game.
TEST_P(BuiltinSolutionTest, EndsWithTheSamePairTwice)
{
    const std::vector<StepLine> all = lines();
    ASSERT_GE(all.size(), 2U);
    EXPECT_EQ(all[all.size() - 2].text, GetParam().lastLine);
    EXPECT_EQ(all[all.size() - 1].text, GetParam().lastLine);
}

TEST_P(BuiltinSolutionTest, LinesWithTileHundredKeepTheirOrder)
{
    const SolutionCase& c = GetParam();
    const std::vector<StepLine> all = lines();
    ASSERT_EQ(c.stepsWithHundred.size(), c.linesWithHundred.size());
    for (std::size_t i = 0; i < c.stepsWithHundred.size(); ++i) {
        const std::size_t index = static_cast<std::size_t>(c.stepsWithHundred[i] - 1);
        ASSERT_LT(index, all.size());
        EXPECT_EQ(all[index].text, c.linesWithHundred[i]) << "line " << c.stepsWithHundred[i];
    }
}

TEST_P(BuiltinSolutionTest, ReplaysToAWinFromAFreshBoard)
{
    const SolutionCase& c = GetParam();
    const Replay replay = ReplayBoard().play(lines());
    EXPECT_EQ(replay.faults, std::vector<std::string>{});
    EXPECT_TRUE(replay.won);
    EXPECT_EQ(replay.totalSteps, static_cast<int>(c.lines));
    EXPECT_EQ(replay.clearingSteps, 99);
    EXPECT_EQ(replay.clearedTiles, kTileCount);
    EXPECT_EQ(replay.stepsWithoutClearing, c.stepsWithoutClearing);
    EXPECT_EQ(replay.stepsWithHundred, c.stepsWithHundred);
}

TEST_P(BuiltinSolutionTest, CaptionNamesTheSolutionAndItsSteps)
{
    const SolutionCase& c = GetParam();
    const std::string_view caption = solutionCaption(c.number);
    // The ideographic comma takes three bytes in UTF-8 and string_view counts bytes, so solution 1
    // compares four.
    EXPECT_EQ(caption.substr(0, std::to_string(c.number).size() + 3), std::to_string(c.number) + "、");
    EXPECT_NE(caption.find("步数：" + std::to_string(c.lines) + "步"), std::string_view::npos);
}

// The figures of a row hang together. Lines are 99 clearing steps plus the steps without clearing,
// as in 111 = 99 + 12. For solution 3, 99 lines of five characters, 98 line breaks of two and one
// extra digit for each "100" make 495 + 196 + 2 = 693 bytes.
INSTANTIATE_TEST_SUITE_P(
    Solutions,
    BuiltinSolutionTest,
    ::testing::Values(SolutionCase{1,
                                   767,
                                   111,
                                   false,
                                   {12, 23, 34, 45, 56, 67, 78, 89, 97, 99, 103, 106},
                                   {95, 102, 109},
                                   {"100,98", "82,100", "84,100"},
                                   "1,99"},
                      SolutionCase{2, 707, 101, true, {93, 98}, {91, 99}, {"100,09", "100,07"}, "01,99"},
                      SolutionCase{3, 693, 99, true, {}, {91, 97}, {"100,09", "03,100"}, "01,99"}),
    [](const ::testing::TestParamInfo<SolutionCase>& info) {
        return "Solution" + std::to_string(info.param.number);
    });

TEST(BuiltinSolutions, SolutionThreeRepeatsSolutionTwoUpToLine91)
{
    const std::vector<StepLine> two = readStepScript(solutionScript(2));
    const std::vector<StepLine> three = readStepScript(solutionScript(3));
    ASSERT_GE(two.size(), 92U);
    ASSERT_GE(three.size(), 92U);
    for (std::size_t i = 0; i < 91; ++i) {
        EXPECT_EQ(three[i].text, two[i].text) << "line " << i + 1;
    }
    EXPECT_NE(three[91].text, two[91].text);
}

TEST(BuiltinSolutions, FirstLineOfSolutionOneIsLoggedWithCaptions)
{
    const std::vector<StepLine> one = readStepScript(solutionScript(1));
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one[0].text, "1,91");
    EXPECT_EQ(stepLineText(tileCaption(one[0].first), tileCaption(one[0].second)), "01,91\r\n");
}

TEST(BuiltinSolutions, CaptionsAreExact)
{
    EXPECT_EQ(solutionCaption(1), "1、作者：xurm - 步数：111步 - 亮点：91配对 - 录入时间：2010年9月1日");
    EXPECT_EQ(solutionCaption(2),
              "2、作者：xurm - 步数：101步 - 亮点：刷新上次他本人保持的纪录 - 录入时间：2010年9月2日");
    EXPECT_EQ(solutionCaption(3),
              "3、作者：xurm - 步数：99步 - 亮点：王者归来，继续刷新纪录 - 录入时间：2010年9月2日");
}

TEST(BuiltinSolutions, OnlyThreeSolutions)
{
    EXPECT_EQ(kSolutionCount, 3);
    // Below the range and just above it, an unknown number must give empty text.
    for (const int n : {-1, 0, kSolutionCount + 1}) {
        EXPECT_TRUE(solutionScript(n).empty()) << n;
        EXPECT_TRUE(solutionCaption(n).empty()) << n;
    }
    for (int n = 1; n <= kSolutionCount; ++n) {
        EXPECT_FALSE(solutionScript(n).empty()) << n;
        EXPECT_FALSE(solutionCaption(n).empty()) << n;
    }
}

}  // namespace
}  // namespace kalvenor
