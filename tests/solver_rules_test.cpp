// The move engine's clicks against the rules' steps: the same steps from the
// same board, played by the engine through its tiles and by the solver's
// position, must do the same thing, step by step, and leave the same board.

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/replay_session.h"
#include "demo/builtin_solutions.h"
#include "demo/script_on_board.h"
#include "demo/step_script.h"
#include "solver/legal_steps.h"
#include "solver/position.h"

namespace kalvenor {
namespace {

using solver::Position;
using solver::Step;
using solver::StepEffect;

struct Played {
    std::string script;
    std::vector<StepEffect> effects;
    std::vector<int> results;  // the value each step names
    Position after = Position::fresh();
};

// Random legal steps from the fresh board; `clearingShare` of them chosen
// among the clearing steps when there are any. Stops at a win or when no step
// is left.
Played randomGame(std::uint32_t seed, int length, double clearingShare)
{
    std::mt19937 random(seed);
    Played played;
    solver::StepList steps;
    for (int i = 0; i < length && !played.after.won(); ++i) {
        solver::legalSteps(played.after, steps);
        const bool clear = !steps.clearing.empty() &&
            (steps.swapOnly.empty() || std::uniform_real_distribution<>(0, 1)(random) < clearingShare);
        const std::vector<Step>& pool = clear ? steps.clearing : steps.swapOnly;
        if (pool.empty())
            break;
        Step step = pool[random() % pool.size()];
        if (random() % 2)
            std::swap(step.first, step.second);
        played.script += stepLine(step) + "\r\n";
        played.results.push_back(solver::stepResult(step.first, step.second));
        played.effects.push_back(played.after.play(step));
    }
    return played;
}

class SolverRulesTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SolverRulesTest, EveryStepDoesWhatTheMoveEngineDoes)
{
    for (const double clearingShare : {1.0, 0.9, 0.6}) {
        std::mt19937 lengths(GetParam());
        const int length = 20 + static_cast<int>(lengths() % 200);
        const Played played = randomGame(GetParam(), length, clearingShare);
        const std::vector<ReplayRecord> records = replayScript(played.script);

        std::size_t step = 0;
        for (const ReplayRecord& record : records) {
            const auto* line = std::get_if<LineRecord>(&record);
            if (!line)
                continue;
            ASSERT_LT(step, played.effects.size());
            ASSERT_FALSE(line->skipped) << "line " << line->number;
            ASSERT_EQ(line->clicks.size(), 2u);
            const ClickOutcome outcome = line->clicks[1];
            switch (played.effects[step]) {
            case StepEffect::SwapOnly:
                EXPECT_EQ(outcome.kind, ClickOutcome::Kind::SwapOnly) << "line " << line->number;
                break;
            case StepEffect::Cleared:
                EXPECT_EQ(outcome.kind, ClickOutcome::Kind::Cleared) << "line " << line->number;
                EXPECT_EQ(outcome.value, played.results[step]) << "line " << line->number;
                break;
            case StepEffect::Final:
                EXPECT_EQ(outcome.kind, ClickOutcome::Kind::Final) << "line " << line->number;
                break;
            case StepEffect::Refused: ADD_FAILURE() << "a legal step refused"; break;
            }
            ++step;
        }
        EXPECT_EQ(step, played.effects.size());

        if (played.after.won())
            continue;
        const auto* end = [&records]() -> const EndRecord* {
            for (const ReplayRecord& record : records)
                if (const auto* found = std::get_if<EndRecord>(&record))
                    return found;
            return nullptr;
        }();
        ASSERT_NE(end, nullptr);
        for (int cell = 0; cell < solver::kCells; ++cell)
            EXPECT_EQ(end->cells[static_cast<std::size_t>(cell)], played.after.valueAt(cell))
                << "cell " << cell;
        EXPECT_EQ(end->stats.clearedTiles, played.after.cleared());
        // What the search reads without scanning the board: tiles per row
        // and column, and the live values in order.
        std::array<int, solver::kSide> inRow{};
        std::array<int, solver::kSide> inColumn{};
        std::vector<int> live;
        for (int cell = 0; cell < solver::kCells; ++cell) {
            const int value = end->cells[static_cast<std::size_t>(cell)];
            if (value == 0)
                continue;
            ++inRow[static_cast<std::size_t>(cell / solver::kSide)];
            ++inColumn[static_cast<std::size_t>(cell % solver::kSide)];
            live.push_back(value);
        }
        std::sort(live.begin(), live.end());
        for (int line = 0; line < solver::kSide; ++line) {
            EXPECT_EQ(played.after.inRow(line), inRow[static_cast<std::size_t>(line)]) << "row " << line;
            EXPECT_EQ(played.after.inColumn(line), inColumn[static_cast<std::size_t>(line)])
                << "column " << line;
        }
        std::vector<int> listed;
        played.after.forEachLive([&listed](int value) { listed.push_back(value); });
        EXPECT_EQ(listed, live);
        EXPECT_EQ(end->hundredCooldown, played.after.hundredCooldown());
        EXPECT_EQ(end->hundredEnabled, played.after.clickable(solver::kHundred));
    }
}

// A script as a player's clipboard may hold it: steps a player could click,
// steps no player could (tile 100 at rest, pairs out of line), a tile named
// twice, lines naming no tile, and blank lines.
std::string messyScript(std::uint32_t seed)
{
    std::mt19937 random(seed);
    Position board = Position::fresh();
    solver::StepList steps;
    std::string script;
    const int length = 30 + static_cast<int>(random() % 250);
    for (int i = 0; i < length; ++i) {
        const int kind = static_cast<int>(random() % 10);
        std::string line;
        if (kind == 0) {
            line = std::array{"0,5", "101,3", "abc", "", "7,7", "100,100"}[random() % 6];
        } else if (kind <= 2) {
            line = std::to_string(1 + random() % 100) + "," + std::to_string(1 + random() % 100);
        } else {
            solver::legalSteps(board, steps);
            const std::vector<Step>& pool =
                !steps.clearing.empty() && random() % 4 != 0 ? steps.clearing : steps.swapOnly;
            if (pool.empty())
                break;
            const Step step = pool[random() % pool.size()];
            board.play(step);
            line = stepLine(step);
        }
        script += line + "\r\n";
    }
    return script;
}

// kalvenor-solve plays a script on the board alone; the demonstration plays
// it through the engine and its tiles. Both must end on the same board.
TEST_P(SolverRulesTest, ScriptOnTheBoardEndsWhereTheDemonstrationEnds)
{
    for (std::uint32_t round = 0; round < 4; ++round) {
        const std::string script = messyScript(GetParam() * 7919u + round);
        const ScriptOnBoard played = playScriptOnBoard(script);
        bool won = false;
        const EndRecord* end = nullptr;
        const std::vector<ReplayRecord> records = replayScript(script);
        for (const ReplayRecord& record : records) {
            if (const auto* settlement = std::get_if<SettlementRecord>(&record))
                won = won || settlement->victory;
            if (const auto* found = std::get_if<EndRecord>(&record))
                end = found;
        }
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(played.board.won(), won) << script;
        if (won)
            continue;
        for (int cell = 0; cell < solver::kCells; ++cell)
            EXPECT_EQ(end->cells[static_cast<std::size_t>(cell)], played.board.valueAt(cell))
                << "cell " << cell;
        EXPECT_EQ(end->hundredCooldown, played.board.hundredCooldown());
        EXPECT_EQ(end->stats.clearedTiles, played.board.cleared());
        EXPECT_EQ(end->tileSelected, played.selected != 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds,
                         SolverRulesTest,
                         ::testing::Values(1u, 2u, 3u, 20240901u, 7u, 1919u, 424242u, 99u));

// The three built-in games, step by step through the solver's rules: every
// line legal for a player (tile 100 never clicked at rest), the same steps
// clear nothing as in the game, and each ends won.
TEST(SolverRulesTest, BuiltInSolutionsArePlayersGames)
{
    for (int n = 1; n <= kSolutionCount; ++n) {
        Position position = Position::fresh();
        int swapOnly = 0;
        for (const StepLine& line : readStepScript(solutionScript(n))) {
            const Step step{static_cast<std::uint8_t>(line.first), static_cast<std::uint8_t>(line.second)};
            ASSERT_TRUE(position.legal(step)) << "solution " << n << " line " << line.number;
            swapOnly += position.play(step) == StepEffect::SwapOnly ? 1 : 0;
        }
        EXPECT_TRUE(position.won()) << "solution " << n;
        EXPECT_EQ(swapOnly, (std::array{12, 2, 0})[static_cast<std::size_t>(n - 1)]) << "solution " << n;
    }
}

TEST(SolverRulesTest, RestingHundredTakesNoClick)
{
    Position position = Position::fresh();
    ASSERT_EQ(position.play(Step{91, 100}), StepEffect::Cleared);  // clears 91, tile 100 to 91's cell
    EXPECT_EQ(position.hundredRest(), solver::kHundredRestClearings);
    EXPECT_FALSE(position.clickable(100));
    solver::StepList steps;
    solver::legalSteps(position, steps);
    for (const Step step : steps.clearing)
        EXPECT_TRUE(step.first != 100 && step.second != 100);
    for (const Step step : steps.swapOnly)
        EXPECT_TRUE(step.first != 100 && step.second != 100);
    // Three clearings without it wake it again.
    position.play(Step{1, 11});
    position.play(Step{2, 11});
    EXPECT_FALSE(position.clickable(100));
    position.play(Step{3, 11});
    EXPECT_TRUE(position.clickable(100));
}

}  // namespace
}  // namespace kalvenor
