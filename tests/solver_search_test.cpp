// The search: its wins replay to victory through the game's own replay and
// never click a resting tile 100; "none" where the answer is known by hand;
// the time limit and cancellation.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_set>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/replay_session.h"
#include "demo/builtin_solutions.h"
#include "demo/step_script.h"
#include "solver/legal_steps.h"
#include "solver/plan_walk.h"
#include "solver/random_play.h"
#include "solver/search.h"
#include "solver/stamped_set.h"
#include "solver/value_memo.h"
#include "support/hard_position.h"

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
        script += stepLine(step) + "\r\n";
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
    return *Position::fromCells(cells, solver::kHundredRestClearings - endgame.hundredRest);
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
        Endgame{"HundredGone", {{0, 1}, {1, 99}, {2, 50}}, 0, Verdict::None},
        // 01 and 99 stand in cells that share no row or column with each
        // other's group: the top-left block and the bottom-right block never
        // meet, so they never form the final pair, however 100 and 50 move.
        Endgame{"FinalPairInTwoGroups", {{0, 1}, {1, 100}, {99, 99}, {98, 50}}, 0, Verdict::None},
        // 07 has no two others summing to it and stands apart from tile 100's
        // group: nothing can ever clear it.
        Endgame{"OrphanAwayFromHundred",
                {{0, 1}, {1, 99}, {2, 100}, {10, 3}, {77, 7}, {78, 4}},
                0,
                Verdict::None},
        // No two others sum to 20 or to 30, both in tile 100's row: tile 100
        // must take both, but after the first it rests, and the only other
        // clearing left (1 + 99) takes tile 100 itself.
        Endgame{"TwoOrphansForOneDeleter", {{0, 1}, {1, 99}, {2, 100}, {3, 20}, {4, 30}}, 0, Verdict::None},
        // One such value: tile 100 takes 20 right away, 1 + 99 clears 100,
        // and the final pair.
        Endgame{"OneOrphanForTheDeleter", {{0, 1}, {1, 99}, {2, 100}, {3, 20}}, 0, Verdict::Win}),
    [](const ::testing::TestParamInfo<Endgame>& info) { return std::string(info.param.name); });

// Every position reachable from `position` by any legal steps at all,
// clearing or not, searched until one is won: the plain answer, for small
// endgames, that the search's cut-offs must never contradict.
bool winnableByEveryStep(const Position& position)
{
    struct PositionHash {
        std::size_t operator()(const Position& p) const { return static_cast<std::size_t>(p.hash()); }
    };
    std::unordered_set<Position, PositionHash> seen{position};
    std::vector<Position> open{position};
    solver::StepList steps;
    while (!open.empty()) {
        const Position current = open.back();
        open.pop_back();
        if (current.won())
            return true;
        solver::legalSteps(current, steps);
        for (const auto* list : {&steps.clearing, &steps.swapOnly}) {
            for (const Step step : *list) {
                Position child = current;
                child.play(step);
                if (seen.insert(child).second)
                    open.push_back(child);
            }
        }
    }
    return false;
}

// Small endgames in the top-left corner: tile 100, a pair summing to 100 and
// one to four more values, half of them sums of two already chosen (so that
// clearings exist), at random cells and rests.
Position randomEndgame(std::mt19937& random)
{
    std::array<int, solver::kCells> cells{};
    std::vector<int> free;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            free.push_back(row * solver::kSide + column);
    std::shuffle(free.begin(), free.end(), random);
    const int low = 1 + static_cast<int>(random() % 12);
    std::vector<int> values{100, low, 100 - low};
    const int extra = 1 + static_cast<int>(random() % 4);
    while (static_cast<int>(values.size()) < 3 + extra) {
        const int a = values[1 + random() % (values.size() - 1)];
        const int b = values[1 + random() % (values.size() - 1)];
        const int value = random() % 2 ? 1 + static_cast<int>(random() % 24) : solver::stepResult(a, b);
        if (a != b && value != 100 && std::find(values.begin(), values.end(), value) == values.end())
            values.push_back(value);
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        cells[static_cast<std::size_t>(free[i])] = values[i];
    return *Position::fromCells(cells, solver::kHundredRestClearings - static_cast<int>(random() % 4));
}

namespace {

struct EndgameAnswers {
    int wins = 0;
    int nones = 0;
};

// Solves `count` random small endgames and holds each answer against the
// plain search: a win where it finds one (a win that plays by hand), "none"
// where it finds none. Stops at the first disagreement.
EndgameAnswers agreeWithPlainSearch(unsigned seed, int count, const solver::SearchOptions& options)
{
    std::mt19937 random(seed);
    EndgameAnswers answers;
    for (int i = 0; i < count; ++i) {
        const Position start = randomEndgame(random);
        const bool winnable = winnableByEveryStep(start);
        const solver::SearchResult result = solver::solve(start, SearchLimits{10s}, options);
        if (result.verdict != (winnable ? Verdict::Win : Verdict::None)) {
            ADD_FAILURE() << "endgame " << i << ": the plain search says " << (winnable ? "win" : "none");
            return answers;
        }
        if (winnable) {
            ++answers.wins;
            EXPECT_TRUE(playableByHand(start, result.steps)) << "endgame " << i;
        } else {
            ++answers.nones;
        }
    }
    return answers;
}

}  // namespace

// The cut-offs (tile 100's facts, groups of cells, values no sum can clear,
// the values-alone plan) never call "none" where a win exists, and the
// search finds a win wherever one does.
TEST(SolverSearchTest, AgreesWithPlainSearchOnSmallEndgames)
{
    const EndgameAnswers answers = agreeWithPlainSearch(20261213, 400, solver::SearchOptions{});
    // Both answers must be common, or the comparison proves little.
    EXPECT_GE(answers.wins, 25);
    EXPECT_GE(answers.nones, 25);
    std::cout << answers.wins << " small endgames won, " << answers.nones << " without a win\n";
}

// The same with the start left unjudged and the plan leading from the first
// position on: the values of every position searched are read backwards, and
// that cut too must never call "none" where a win exists.
TEST(SolverSearchTest, ValuesReadBackwardsAtEveryPositionAgreeWithPlainSearch)
{
    solver::SearchOptions options;
    options.rootTakeSets = 0;
    options.rootPlanShare = 0;
    options.bridgesAfter = 0;
    options.probesAfter = 0;
    options.endPlanBudget = 1;
    const EndgameAnswers answers = agreeWithPlainSearch(20261216, 300, options);
    EXPECT_GE(answers.wins, 25);
    EXPECT_GE(answers.nones, 25);
}

// The plan's walk, which brings tiles into line by swap-only steps of its
// own choosing: its wins are wins by hand and in the game's replay, the
// game so far and the walk played as one list; from positions deep and
// shallow in a game.
TEST(PlanWalkTest, WinsReplayToVictoryAfterTheGameSoFar)
{
    std::mt19937 random(20261214);
    int won = 0;
    int swapOnly = 0;
    for (int i = 0; i < 8; ++i) {
        const std::vector<Step> played = solver::hopefulClearingPlay(random, 20 + 5 * i);
        Position start = Position::fresh();
        for (const Step step : played)
            start.play(step);
        solver::ValuePlan plan;
        const solver::PlanWalk::Options options;
        solver::PlanWalk walk(plan, options);
        const bool found =
            walk.run(start, solver::PlanWalk::Bounds{std::chrono::steady_clock::now() + 60s, nullptr, 20000});
        if (!found)
            continue;
        ++won;
        std::vector<Step> whole = played;
        whole.insert(whole.end(), walk.path().begin(), walk.path().end());
        EXPECT_TRUE(playableByHand(start, walk.path())) << "game " << i;
        EXPECT_TRUE(replaysToVictory(scriptOf(whole))) << "game " << i;
        Position replayed = start;
        for (const Step step : walk.path())
            swapOnly += replayed.play(step) == solver::StepEffect::SwapOnly ? 1 : 0;
    }
    // Some of these it wins, and not by clearing at every step alone.
    EXPECT_GE(won, 1);
    EXPECT_GT(swapOnly, 0);
    std::cout << "the walk won " << won << " of 8 games, with " << swapOnly << " swap-only steps\n";
}

// The values check's memory, grown far past its first size: every answer
// comes back as it was written, keys that differ in one field only stay
// apart, and after clearing nothing is found.
TEST(ValueMemoTest, KeepsEveryAnswerThroughGrowthAndForgetsOnClear)
{
    using solver::ValueMemo;
    std::mt19937_64 random(20261214);
    std::map<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t, int>, int> written;
    ValueMemo memo;
    for (int i = 0; i < 300000; ++i) {
        // Few distinct words, so that many keys share all but one field.
        ValueMemo::Key key{
            random() % 64, random() % 64, random() % 4096, static_cast<std::uint8_t>(random() % 4)};
        const int value = 1 + static_cast<int>(random() % 99);
        ValueMemo::Entry& entry = memo.at(key);
        entry.answer = value % 2 ? ValueMemo::Answer::Alive : ValueMemo::Answer::Dead;
        entry.nextValue = static_cast<std::uint8_t>(value);
        written[{key.low, key.high, key.groups, key.rest}] = value;
    }
    ASSERT_EQ(memo.size(), written.size());
    for (const auto& [fields, value] : written) {
        const auto& [low, high, groups, rest] = fields;
        const ValueMemo::Entry* entry =
            memo.find(ValueMemo::Key{low, high, groups, static_cast<std::uint8_t>(rest)});
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->nextValue, value);
        EXPECT_EQ(entry->answer, value % 2 ? ValueMemo::Answer::Alive : ValueMemo::Answer::Dead);
    }
    EXPECT_EQ(memo.find(ValueMemo::Key{64, 0, 0, 0}), nullptr);
    memo.clear();
    EXPECT_EQ(memo.size(), 0u);
    for (const auto& [fields, value] : written) {
        const auto& [low, high, groups, rest] = fields;
        ASSERT_EQ(memo.find(ValueMemo::Key{low, high, groups, static_cast<std::uint8_t>(rest)}), nullptr);
    }
}

// The set of the walk's breadth-first searches: each hash is new once per
// search, a new search forgets them all, and a set half full still knows its
// hashes and calls every other one new rather than loop or refuse one.
TEST(StampedSetTest, ForgetsOnClearAndCallsEveryHashNewWhenFull)
{
    solver::StampedSet set(4);  // 16 slots, 8 taken at most
    std::mt19937_64 random(20261214);
    std::vector<std::uint64_t> hashes;
    for (int i = 0; i < 8; ++i)
        hashes.push_back(random());
    for (int search = 0; search < 3; ++search) {
        set.clear();
        for (const std::uint64_t hash : hashes)
            EXPECT_TRUE(set.insert(hash)) << "search " << search;
        for (const std::uint64_t hash : hashes)
            EXPECT_FALSE(set.insert(hash)) << "search " << search;
        // Full: more hashes are all new, again and again.
        const std::uint64_t more = random();
        EXPECT_TRUE(set.insert(more));
        EXPECT_TRUE(set.insert(more));
        EXPECT_FALSE(set.insert(hashes.front()));
    }
}

// Three of the benchmark's seeded positions whose values cannot finish: the
// values check searching forwards takes millions of value sets to show it
// for the fifth, read backwards it takes a few sets of tile 100's takes. The
// start is settled before a single position is searched.
TEST(SolverSearchTest, SeededPositionsWhoseValuesCannotFinishAreSettledAtOnce)
{
    const std::vector<Position> positions = solver::hopefulPositions(20261213, 90);
    for (const std::size_t index : {4u, 30u, 89u}) {
        SearchLimits limits{10s};
        limits.nodeLimit = 1000;
        const solver::SearchResult result = solver::solve(positions[index], limits);
        EXPECT_EQ(result.verdict, Verdict::None) << "position " << index;
        EXPECT_EQ(result.nodes, 0u) << "position " << index;
    }
}

// The steps from the fresh board to position `index` of those seeded random
// clearing play draws from `seed` (see solver::hopefulPositions).
std::vector<Step> stepsToSeededPosition(std::uint32_t seed, int index)
{
    std::mt19937 random(seed);
    std::vector<Step> steps;
    for (int i = 0; i <= index; ++i)
        steps = solver::hopefulClearingPlay(random, 10 + static_cast<int>(random() % 81));
    return steps;
}

// Positions of the benchmark's seeded play whose wins carry tiles across the
// board by several swap-only steps before a clearing.
struct SeededWin {
    const char* name;
    int index;
    std::uint64_t nodeLimit;
};

class SeededWinTest : public ::testing::TestWithParam<SeededWin> {};

// Settled with a node limit, the same on any machine: the win plays by hand
// and replays to victory after the game so far.
TEST_P(SeededWinTest, WinReplaysToVictoryAfterTheGameSoFar)
{
    const SeededWin& seeded = GetParam();
    const std::vector<Step> played = stepsToSeededPosition(20261213, seeded.index);
    Position start = Position::fresh();
    for (const Step step : played)
        start.play(step);
    ASSERT_EQ(start, solver::hopefulPositions(20261213, seeded.index + 1).back());
    SearchLimits limits{60s};
    limits.nodeLimit = seeded.nodeLimit;
    const solver::SearchResult result = solver::solve(start, limits);
    ASSERT_EQ(result.verdict, Verdict::Win);
    EXPECT_TRUE(playableByHand(start, result.steps));
    EXPECT_TRUE(replaysToVictory(scriptOf(played) + scriptOf(result.steps)));
    EXPECT_GT(result.swapOnlySteps, 0);
}

INSTANTIATE_TEST_SUITE_P(Benchmark,
                         SeededWinTest,
                         ::testing::Values(
                             // 23 tiles, tile 100 resting two more clearings: tiles travel up to
                             // four cells to meet their partners. Once unsettled after minutes.
                             SeededWin{"Position81", 81, 200000},
                             SeededWin{"Position46", 46, 200000},
                             SeededWin{"Position41", 41, 200000}),
                         [](const ::testing::TestParamInfo<SeededWin>& info) {
                             return std::string(info.param.name);
                         });

// The walk of the plan on position 81: without carrying tiles further than
// its breadth-first reach it finds no win within two million positions;
// carrying them, it does.
TEST(PlanWalkTest, CarryingTilesIntoLineFindsTheWinBeyondReach)
{
    const Position start = solver::hopefulPositions(20261213, 82).back();
    for (const int travel : {0, 12}) {
        solver::ValuePlan plan;
        plan.readBackwardsInside(200);
        solver::PlanWalk::Options options;
        options.travel = travel;
        solver::PlanWalk walk(plan, options);
        const bool found = walk.run(
            start, solver::PlanWalk::Bounds{std::chrono::steady_clock::now() + 60s, nullptr, 2000000});
        EXPECT_EQ(found, travel != 0) << "travel " << travel;
        if (found) {
            EXPECT_TRUE(playableByHand(start, walk.path()));
        }
    }
}

// Position 18 of the wandering play from seed 6: 22 tiles, tile 100 resting
// one more clearing. Once left undecided after ten seconds: the one walk
// beside the search saw all it could within moments and found no win, and
// the depth-first attempts find none in time.
Position wanderedPosition()
{
    return solver::wanderingPositions(6, 19).back();
}

// The walks alone, no depth-first round to try: one walk run to its end
// with the first tie-break finds nothing, while walks starting over with
// other tie-breaks and reaches find the win within moments.
TEST(SolverSearchTest, WalksStartingOverFindTheWinOneWalkMisses)
{
    const Position start = wanderedPosition();
    for (const bool startingOver : {false, true}) {
        solver::SearchOptions options;
        options.swapRounds.clear();
        options.alongsideFrom = 0;
        if (!startingOver) {
            options.walkRestartNodes = 0;
            options.walkReaches = {3};
        }
        const solver::SearchResult result = solver::solve(start, SearchLimits{10s}, options);
        EXPECT_LT(result.milliseconds, 2000) << "starting over " << startingOver;
        if (!startingOver) {
            EXPECT_EQ(result.verdict, Verdict::Unknown);
            continue;
        }
        ASSERT_EQ(result.verdict, Verdict::Win);
        EXPECT_TRUE(playableByHand(start, result.steps));
        EXPECT_GT(result.swapOnlySteps, 0);
    }
}

// The whole search settles it within the game's two seconds.
TEST(SolverSearchTest, WanderedPositionIsWonWithinTheTimeLimit)
{
    const Position start = wanderedPosition();
    const solver::SearchResult result = solver::solve(start, SearchLimits{2s});
    ASSERT_EQ(result.verdict, Verdict::Win);
    EXPECT_TRUE(playableByHand(start, result.steps));
}

TEST(SolverSearchTest, TimeLimitAnswersUnknown)
{
    const auto began = std::chrono::steady_clock::now();
    const solver::SearchResult result = solver::solve(Position::fresh(), SearchLimits{1ms});
    EXPECT_EQ(result.verdict, Verdict::Unknown);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 500ms);
}

// A position the search does not settle in a short while: the hard case for
// cancelling.
Position hardPosition()
{
    Position position = Position::fresh();
    for (const solver::Step step : testing::stepsToAHardPosition())
        position.play(step);
    return position;
}

// Searches `start` on another thread with a minute to go and cancels the
// search after 100 ms: it ends within 5 s, and a cancelled search never
// proves that no win exists; a win found before the flag came is playable.
solver::SearchResult searchCancelledAfterAMoment(const Position& start, const solver::SearchOptions& options)
{
    std::atomic<bool> cancel{false};
    solver::SearchResult result;
    const auto began = std::chrono::steady_clock::now();
    std::thread worker([&] { result = solver::solve(start, SearchLimits{60s, &cancel}, options); });
    std::this_thread::sleep_for(100ms);
    cancel = true;
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
    EXPECT_NE(result.verdict, Verdict::None);
    if (result.verdict == Verdict::Win) {
        EXPECT_TRUE(playableByHand(start, result.steps));
    }
    return result;
}

TEST(SolverSearchTest, CancelFromAnotherThreadEndsTheSearch)
{
    EXPECT_EQ(searchCancelledAfterAMoment(hardPosition(), {}).verdict, Verdict::Unknown);
}

// The same while the plan's walk runs: it starts at once here.
TEST(SolverSearchTest, CancelDuringThePlansWalkEndsTheSearch)
{
    const Position start = hardPosition();
    solver::SearchOptions options;
    options.walkFrom = 0;
    options.walkShare = 50;
    searchCancelledAfterAMoment(start, options);
}

// Depth-first search with no rounds to try: only the walks beside it can
// settle the start. Their win is the answer, with its swap-only steps
// counted, and it replays to victory after the game so far.
TEST(SolverSearchTest, WinOfTheWalksAlongsideIsTheAnswer)
{
    solver::SearchOptions options;
    options.swapRounds.clear();
    options.alongsideFrom = 0;
    const std::string_view script = solutionScript(1);
    for (const int k : {40, 70}) {
        const Position start = afterLines(script, k);
        const solver::SearchResult result = solver::solve(start, SearchLimits{30s}, options);
        ASSERT_EQ(result.verdict, Verdict::Win) << "after " << k;
        EXPECT_TRUE(playableByHand(start, result.steps)) << "after " << k;
        EXPECT_TRUE(replaysToVictory(firstLines(script, k) + scriptOf(result.steps))) << "after " << k;
        Position replayed = start;
        int swapOnly = 0;
        for (const Step step : result.steps)
            swapOnly += replayed.play(step) == solver::StepEffect::SwapOnly ? 1 : 0;
        EXPECT_EQ(result.swapOnlySteps, swapOnly) << "after " << k;
    }
}

// However long the time limit, the walks alongside begin within moments:
// with no depth-first rounds to try, a win the walk finds in moments comes
// long before a tenth of a minute.
TEST(SolverSearchTest, WalksAlongsideBeginWithinMomentsOfALongLimit)
{
    solver::SearchOptions options;
    options.swapRounds.clear();
    const Position start = afterLines(solutionScript(1), 70);
    const solver::SearchResult result = solver::solve(start, SearchLimits{60s}, options);
    ASSERT_EQ(result.verdict, Verdict::Win);
    EXPECT_TRUE(playableByHand(start, result.steps));
    EXPECT_LT(result.milliseconds, 6000);
}

// The 25th position the solver benchmark draws from seeded random clearing
// play: the walks search it for many seconds without settling it.
Position positionTheWalksDoNotSettle()
{
    return solver::hopefulPositions(20261213, 25).back();
}

// The walks alone there: a cancel reaches them although the depth-first
// search has long finished.
TEST(SolverSearchTest, CancelReachesTheWalksAlongside)
{
    const Position start = positionTheWalksDoNotSettle();
    solver::SearchOptions options;
    options.swapRounds.clear();
    options.alongsideFrom = 0;
    searchCancelledAfterAMoment(start, options);
}

}  // namespace
}  // namespace kalvenor
