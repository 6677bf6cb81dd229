// The search: its wins replay to victory through the game's own replay and
// never click a resting tile 100; "none" where the answer is known by hand;
// the time limit and cancellation.

#include <array>
#include <atomic>
#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/replay_session.h"
#include "demo/builtin_solutions.h"
#include "demo/step_script.h"
#include "solver/legal_steps.h"
#include "solver/search.h"

namespace kalvenor {
namespace {

using namespace std::chrono_literals;
using solver::Position;
using solver::SearchLimits;
using solver::Step;
using solver::Verdict;

std::string scriptOf(const std::vector<Step>& steps)
{
    std::string script;
    for (const Step step : steps)
        script += solver::stepLine(step) + "\r\n";
    return script;
}

bool replaysToVictory(const std::string& script)
{
    for (const ReplayRecord& record : replayScript(script)) {
        if (const auto* settlement = std::get_if<SettlementRecord>(&record))
            return settlement->victory;
    }
    return false;
}

// Plays the continuation by the player's rules; false at the first step a
// player could not take (a resting tile 100 among them).
bool playableByHand(Position position, const std::vector<Step>& steps)
{
    for (const Step step : steps) {
        if (!position.legal(step))
            return false;
        position.play(step);
    }
    return position.won();
}

Position afterLines(std::string_view script, int count)
{
    Position position = Position::fresh();
    for (const StepLine& line : readStepScript(script)) {
        if (line.number > count)
            break;
        position.play(Step{static_cast<std::uint8_t>(line.first), static_cast<std::uint8_t>(line.second)});
    }
    return position;
}

std::string firstLines(std::string_view script, int count)
{
    std::string text;
    for (const StepLine& line : readStepScript(script)) {
        if (line.number > count)
            break;
        text += line.text + "\r\n";
    }
    return text;
}

TEST(SolverSearchTest, FreshBoardWinsAndReplaysToVictory)
{
    const solver::SearchResult result = solver::solve(Position::fresh(), SearchLimits{60s, nullptr, 100000});
    ASSERT_EQ(result.verdict, Verdict::Win);
    EXPECT_EQ(result.swapOnlySteps, 0);
    EXPECT_TRUE(playableByHand(Position::fresh(), result.steps));
    EXPECT_TRUE(replaysToVictory(scriptOf(result.steps)));
    EXPECT_GE(result.steps.size(), 99u);
}

// From k lines into each built-in game. Whatever the search finds must be a
// win by hand and in the game's replay; most of these it must find.
TEST(SolverSearchTest, WinsFromInsideTheBuiltInGamesReplayToVictory)
{
    int asked = 0;
    int won = 0;
    for (int n = 1; n <= kSolutionCount; ++n) {
        const std::string_view script = solutionScript(n);
        const int lines = static_cast<int>(readStepScript(script).size());
        for (int k = 10; k < lines; k += 10) {
            const Position start = afterLines(script, k);
            const solver::SearchResult result = solver::solve(start, SearchLimits{60s, nullptr, 100000});
            ++asked;
            EXPECT_NE(result.verdict, Verdict::None) << "solution " << n << " after " << k;
            if (result.verdict != Verdict::Win)
                continue;
            ++won;
            EXPECT_TRUE(playableByHand(start, result.steps)) << "solution " << n << " after " << k;
            EXPECT_TRUE(replaysToVictory(firstLines(script, k) + scriptOf(result.steps)))
                << "solution " << n << " after " << k;
        }
    }
    EXPECT_GE(won * 4, asked * 3) << won << " of " << asked;
    std::cout << "won from " << won << " of " << asked << " positions inside the built-in games\n";
}

// Endgames small enough to settle by hand. Cells are row by row from the top
// left.
struct Endgame {
    const char* name;
    std::vector<std::pair<int, int>> tiles;  // (cell, value)
    int hundredRest;
    Verdict expected;
};

Position endgamePosition(const Endgame& endgame)
{
    std::array<int, solver::kCells> cells{};
    for (const auto& [cell, value] : endgame.tiles)
        cells[static_cast<std::size_t>(cell)] = value;
    return *Position::fromCells(cells, endgame.hundredRest);
}

class SolverEndgameTest : public ::testing::TestWithParam<Endgame> {};

TEST_P(SolverEndgameTest, SettlesAsWorkedOutByHand)
{
    const Endgame& endgame = GetParam();
    const Position start = endgamePosition(endgame);
    const solver::SearchResult result = solver::solve(start, SearchLimits{5s});
    EXPECT_EQ(result.verdict, endgame.expected);
    if (result.verdict == Verdict::Win) {
        EXPECT_TRUE(playableByHand(start, result.steps));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ByHand,
    SolverEndgameTest,
    ::testing::Values(
        // 01 and 99 share no line; pairing either with 100 clears it.
        Endgame{"PairApart", {{0, 1}, {11, 99}, {22, 100}}, 0, Verdict::None},
        // The same three in one row: 1 + 99 clears 100, then the final pair.
        Endgame{"PairInRow", {{0, 1}, {1, 99}, {2, 100}}, 0, Verdict::Win},
        // 07 must go first; only the awake 100 can take it.
        Endgame{"DeleterAwake", {{0, 1}, {1, 99}, {2, 100}, {3, 7}}, 0, Verdict::Win},
        // 100 rests: 1 + 7 and 99 + 7 name nothing, 1 + 99 clears 100 too
        // early, and no clearing is left to wake it, however 01, 99 and 07
        // are swapped around.
        Endgame{"DeleterAsleep", {{0, 1}, {1, 99}, {2, 100}, {3, 7}}, 3, Verdict::None},
        // 05 alone in its row and column, and no two others sum to 5.
        Endgame{"LoneTile", {{0, 1}, {1, 99}, {2, 100}, {55, 5}}, 0, Verdict::None},
        // 03 alone, but 1 + 2 clears it; then 2 goes with 100, which leaves 01
        // and 99 in the top row: 1 + 99 clears 100, and the final pair.
        Endgame{"LoneTileCleared", {{0, 1}, {1, 99}, {2, 100}, {3, 2}, {55, 3}}, 0, Verdict::Win},
        // The same with 02 under 01: 1 + 2 clears 03 and leaves 01 under 02;
        // 2 with 100 then puts 100 above 01 and leaves 01 out of line with 99,
        // and 100 rests. Every other step clears 01, 99 or 100 too early.
        Endgame{"LoneTileClearedApart", {{0, 1}, {1, 99}, {2, 100}, {10, 2}, {55, 3}}, 0, Verdict::None},
        // Tile 100 is gone with 97 cleared: no win whatever follows.
        Endgame{"HundredGone", {{0, 1}, {1, 99}, {2, 50}}, 0, Verdict::None}),
    [](const ::testing::TestParamInfo<Endgame>& info) { return std::string(info.param.name); });

TEST(SolverSearchTest, TimeLimitAnswersUnknown)
{
    const auto began = std::chrono::steady_clock::now();
    const solver::SearchResult result = solver::solve(Position::fresh(), SearchLimits{1ms});
    EXPECT_EQ(result.verdict, Verdict::Unknown);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 500ms);
}

// A position from seeded random clearing play that the search does not
// settle in a short while: the hard case for cancelling.
Position hardPosition()
{
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
        std::mt19937 random(seed);
        Position position = Position::fresh();
        solver::StepList steps;
        for (int i = 0; i < 60; ++i) {
            solver::legalSteps(position, steps);
            std::vector<Step> fine;
            for (const Step step : steps.clearing) {
                Position child = position;
                child.play(step);
                if (!solver::hopeless(child))
                    fine.push_back(step);
            }
            if (fine.empty())
                break;
            position.play(fine[random() % fine.size()]);
        }
        if (solver::solve(position, SearchLimits{300ms}).verdict == Verdict::Unknown)
            return position;
    }
    ADD_FAILURE() << "every position was settled";
    return Position::fresh();
}

TEST(SolverSearchTest, CancelFromAnotherThreadEndsTheSearch)
{
    const Position start = hardPosition();
    std::atomic<bool> cancel{false};
    solver::SearchResult result;
    const auto began = std::chrono::steady_clock::now();
    std::thread worker([&] { result = solver::solve(start, SearchLimits{60s, &cancel}); });
    std::this_thread::sleep_for(100ms);
    cancel = true;
    worker.join();
    EXPECT_EQ(result.verdict, Verdict::Unknown);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
}

}  // namespace
}  // namespace kalvenor
