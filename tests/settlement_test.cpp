/*
 * Pins the end of a game at three levels: the functions that turn milliseconds and numbers into
 * text, the settlement text that carries such values, and the calls that end a game on a simulated
 * board. The board tests take a game and its toolkit from EngineRig, bring it to a position with
 * clicks or playedGame, queue the answer a message box will get, and then call settleGame,
 * resetBoard or confirmNewGame. Handlers given to tk.post run while resetBoard is still removing
 * tiles, which lets a test act on a half-removed board. A start tick of 0 means that no game is
 * running.
 */
#include "engine/settlement.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/engine_texts.h"
#include "engine/move_engine.h"
#include "support/recording_hooks.h"
#include "ui/menu_items.h"

namespace kalvenor {
namespace {

using testing::EngineRig;

// Durations are doubles in milliseconds, so expected texts can be checked by hand: 12 * kMinute +
// 34.321 * kSecond is 754321.
constexpr double kSecond = 1000.0;
constexpr double kMinute = 60 * kSecond;
constexpr double kHour = 60 * kMinute;
constexpr double kDay = 24 * kHour;

// ---- Durations -----------------------------------------------------------------

struct DurationCase {
    // Becomes the suffix of the test's name, so gtest needs it unique within the table and free of
    // spaces and punctuation.
    const char* name;
    double milliseconds;
    const char* text;
};

class FormatElapsedTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(FormatElapsedTest, ClimbsTheLadderOfUnits)
{
    EXPECT_EQ(formatElapsed(GetParam().milliseconds), GetParam().text);
}

// A value moves up a unit once it reaches the next one within a small tolerance: 999.9998 stays in
// milliseconds, 999.9999999 becomes 1 second. From seconds up the quotient is rounded to 8
// decimals, so 754321 / 60000 = 12.5720166… gives 12.57201667. Milliseconds skip that rounding,
// hence the ten decimals of a third of a second. A month counts 30 days, a quarter 90 and a year
// 360, which makes 365 days 1.01388889 years.
INSTANTIATE_TEST_SUITE_P(
    Durations,
    FormatElapsedTest,
    ::testing::Values(DurationCase{"zero", 0.0, "0 毫秒"},
                      DurationCase{"ms999", 999.0, "999 毫秒"},
                      DurationCase{"justBelowTolerance", 999.9998, "999.9998 毫秒"},
                      DurationCase{"withinTolerance", 999.9999999, "1 秒"},
                      DurationCase{"oneSecond", 1000.0, "1 秒"},
                      DurationCase{"fractionalSeconds", 7543.21, "7.54321 秒"},
                      DurationCase{"secondsRounded", 59999.99, "59.99999 秒"},
                      DurationCase{"secondsWithinTolerance", 59999.99999, "1 分"},
                      DurationCase{"oneMinute", kMinute, "1 分"},
                      DurationCase{"twelveMinutes", 12 * kMinute + 34.321 * kSecond, "12.57201667 分"},
                      DurationCase{"oneHour", kHour, "1 时"},
                      DurationCase{"hoursRounded", 3 * kHour + 1, "3.00000028 时"},
                      DurationCase{"oneDay", kDay, "1 天"},
                      DurationCase{"oneWeek", 7 * kDay, "1 周"},
                      DurationCase{"oneMonth", 30 * kDay, "1 月"},
                      DurationCase{"oneQuarter", 90 * kDay, "1 季"},
                      DurationCase{"oneYear", 360 * kDay, "1 年"},
                      DurationCase{"calendarYear", 365 * kDay, "1.01388889 年"},
                      DurationCase{"twoYears", 720 * kDay, "2 年"},
                      DurationCase{"thirdOfASecond", 1000.0 / 3.0, "333.3333333333 毫秒"},
                      DurationCase{"halfMillisecond", 1.5, "1.5 毫秒"}),
    [](const ::testing::TestParamInfo<DurationCase>& info) { return std::string(info.param.name); });

struct RoundCase {
    double value;
    double rounded;
};

class RoundTo8DecimalsTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundTo8DecimalsTest, HalfAwayFromZeroWithANudge)
{
    // Compares with ==, so the result must be the very double that the decimal literal denotes,
    // not merely one close to it.
    EXPECT_EQ(roundTo8Decimals(GetParam().value), GetParam().rounded);
}

// Negative halves mirror the positive ones: -1.000000005 goes to -1.00000001, away from zero. The
// nudge must stay tiny, since 2.5e-9 × 1e8 = 0.25 still has to round down to 0.
INSTANTIATE_TEST_SUITE_P(Values,
                         RoundTo8DecimalsTest,
                         ::testing::Values(RoundCase{0.0, 0.0},
                                           RoundCase{1.0, 1.0},
                                           RoundCase{1.000000005, 1.00000001},
                                           RoundCase{-1.000000005, -1.00000001},
                                           RoundCase{12.5720166666667, 12.57201667},
                                           RoundCase{0.123456784, 0.12345678},
                                           RoundCase{0.123456785, 0.12345679},
                                           RoundCase{1.999999995, 2.0},
                                           RoundCase{2.5e-9, 0.0},
                                           // 1.5e-8 × 1e8 is 1.4999999999999998: only the nudge lifts it.
                                           RoundCase{1.5e-8, 2e-8},
                                           RoundCase{1.45e-7, 1.5e-7},
                                           RoundCase{-1.5e-8, -2e-8}));

struct NumberCase {
    double value;
    const char* text;
};

class FormatNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumberTest, WritesAsPercentPoint13g)
{
    EXPECT_EQ(formatNumber(GetParam().value), GetParam().text);
}

// Thirteen significant digits with trailing zeros dropped. As in printf's %g, the exponent form
// starts below 1e-4 and from 1e13: 0.0001 is written plainly but 0.00001 as 1e-05, and the
// 13-digit 1234567890123 in full but 1e13 as 1e+13.
INSTANTIATE_TEST_SUITE_P(Values,
                         FormatNumberTest,
                         ::testing::Values(NumberCase{1.5, "1.5"},
                                           NumberCase{2.0, "2"},
                                           NumberCase{0.0, "0"},
                                           NumberCase{100.0, "100"},
                                           NumberCase{102.0, "102"},
                                           NumberCase{1000.0 / 3.0, "333.3333333333"},
                                           NumberCase{333.3333333333, "333.3333333333"},
                                           NumberCase{12.57201667, "12.57201667"},
                                           NumberCase{-2.5, "-2.5"},
                                           NumberCase{0.0001, "0.0001"},
                                           NumberCase{0.00001, "1e-05"},
                                           NumberCase{1234567890123.0, "1234567890123"},
                                           NumberCase{1e13, "1e+13"},
                                           NumberCase{2.0 / 3.0, "0.6666666666667"}));

// ---- The settlement text -------------------------------------------------------

TEST(SettlementTextTest, AllFourteenPiecesWithoutVictory)
{
    // The order is start tick, total steps, clearing steps, cleared tiles, as playedGame fills it.
    // Time and average are separate arguments and are printed as given: 754321 / 7 is not 7543.21,
    // and the text must not recompute it.
    const GameStats stats{1, 12, 7, 7};
    EXPECT_EQ(settlementText(stats, 93, 12 * kMinute + 34.321 * kSecond, 7543.21, true),
              "总共走了 12 步，其中消掉方格的有 7 步，您总共消去了 7 个方格，台面还有 93 个方格。\r\n\r\n"
              "所用时间：12.57201667 分 平均单耗 7.54321 秒");
}

TEST(SettlementTextTest, VictoryLineWhenAllTilesAreCleared)
{
    // 99 clearing steps can remove 100 tiles because the last pair goes together: 98 single tiles
    // plus 2. The average fits too, as 7200000 ms / 100 tiles = 72000 ms, or 1.2 minutes.
    const GameStats stats{1, 111, 99, 100};
    EXPECT_EQ(settlementText(stats, 0, 2 * kHour, 72000.0, true),
              "总共走了 111 步，其中消掉方格的有 99 步，您总共消去了 100 个方格，台面还有 0 个方格。\r\n\r\n"
              "所用时间：2 时 平均单耗 1.2 分\r\n\r\n您已消去全部方格，获得了最终的胜利！！！");
}

TEST(SettlementTextTest, NoAverageWithoutAClearedTile)
{
    const GameStats stats{1, 3, 0, 0};
    // The final false selects 无 in place of the average. The 0.0 before it must be ignored, or it
    // would show as "0 毫秒".
    EXPECT_EQ(settlementText(stats, 100, 999.0, 0.0, false),
              "总共走了 3 步，其中消掉方格的有 0 步，您总共消去了 0 个方格，台面还有 100 个方格。\r\n\r\n"
              "所用时间：999 毫秒 平均单耗 无");
}

// A game won or settled with the solver's help says so after the text above,
// which stays exact for a game played alone.
struct HelpCase {
    const char* name;
    bool usedHint;
    bool usedAutoComplete;
    const char* tail;  // what follows the victory line
};

class SettlementHelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(SettlementHelpTest, HelpIsNamedAfterTheVictoryLine)
{
    const HelpCase& c = GetParam();
    GameStats stats{1, 99, 99, 100};
    // Set by name after the four counters, so that the rows differ in nothing but the help that
    // was used.
    stats.usedHint = c.usedHint;
    stats.usedAutoComplete = c.usedAutoComplete;
    EXPECT_EQ(
        settlementText(stats, 0, 2 * kHour, 72000.0, true),
        std::string(
            "总共走了 99 步，其中消掉方格的有 99 步，您总共消去了 100 个方格，台面还有 0 个方格。\r\n\r\n"
            "所用时间：2 时 平均单耗 1.2 分\r\n\r\n您已消去全部方格，获得了最终的胜利！！！") +
            c.tail);
}

// Each note follows a blank line of its own, and hints come before auto-complete when both were
// used. The "Alone" row has an empty tail: without help not even a line break may be added.
INSTANTIATE_TEST_SUITE_P(
    Help,
    SettlementHelpTest,
    ::testing::Values(HelpCase{"Alone", false, false, ""},
                      HelpCase{"Hints", true, false, "\r\n\r\n（本局使用了提示）"},
                      HelpCase{"AutoComplete", false, true, "\r\n\r\n（本局使用了自动完成）"},
                      HelpCase{
                          "Both", true, true, "\r\n\r\n（本局使用了提示）\r\n\r\n（本局使用了自动完成）"}),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

// ---- settleGame ------------------------------------------------------------------

class SettlementTest : public ::testing::Test, protected EngineRig {
protected:
    // A running game with `cleared` tiles gone, started `playedMs` ago.
    void playedGame(int steps, int clearingSteps, int cleared, std::int64_t playedMs)
    {
        // Collects the references before anything is destroyed. The indexing below relies on a
        // full board, so call this before other tiles are removed. The loop stops at 100, but
        // `cleared` goes into the stats as given.
        const std::vector<TileRef> tiles = findTiles(game, 1, 100);
        for (int i = 0; i < cleared && i < 100; ++i)
            destroyTile(game, tiles[static_cast<std::size_t>(i)]);
        // The start tick is read before the sleep below, so the elapsed time at settlement is
        // exactly `playedMs`.
        game.stats = {tk.uptimeMs(), steps, clearingSteps, cleared};
        // The stats are written directly instead of through a first click, so the menu item has to
        // be enabled by hand to match a running game.
        tk.setMenuDisabled(MenuId::Settle, false);
        // Moves the toolkit's clock. The cast to int limits `playedMs` to about 24 days; the
        // longest value used here is one hour.
        tk.sleepMs(static_cast<int>(playedMs));
    }
};

TEST_F(SettlementTest, MenuSettlementWithSevenClearedReportsNinetyThreeLeft)
{
    // 754321 ms over 7 tiles is 107760.142857 ms, or 1.79600238 minutes. The average therefore
    // climbs the units on its own, apart from the total time.
    playedGame(12, 7, 7, 754321);
    settleGame(game);

    ASSERT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.messageBoxes()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(tk.lastMessage(),
              "总共走了 12 步，其中消掉方格的有 7 步，您总共消去了 7 个方格，台面还有 93 个方格。\r\n\r\n"
              "所用时间：12.57201667 分 平均单耗 1.79600238 分");
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_EQ(settlements.reports[0].tilesLeft, 93);
    EXPECT_EQ(settlements.reports[0].stats.clearedTiles, 7);
    // The observer must be handed the same text the player sees, not one formatted a second time
    // from other figures.
    EXPECT_EQ(settlements.reports[0].message, tk.lastMessage());
    EXPECT_EQ(game.settlementCount, 1u);
    expectFreshGame();
}

TEST_F(SettlementTest, WonGameReportsNoTileLeftAndTheVictoryLine)
{
    // The average is per tile, not per step: 3600000 / 100 gives 36 seconds, while dividing by the
    // 99 steps would give 36.36363636.
    playedGame(99, 99, 100, static_cast<std::int64_t>(kHour));
    settleGame(game);

    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_EQ(settlements.reports[0].tilesLeft, 0);
    EXPECT_EQ(tk.lastMessage(),
              "总共走了 99 步，其中消掉方格的有 99 步，您总共消去了 100 个方格，台面还有 0 个方格。\r\n\r\n"
              "所用时间：1 时 平均单耗 36 秒\r\n\r\n您已消去全部方格，获得了最终的胜利！！！");
    expectFreshGame();
}

TEST_F(SettlementTest, NothingClearedHasNoAverage)
{
    // With no tile cleared there is nothing to divide by, so the fixed no-average text must appear
    // although steps were made and time passed.
    playedGame(2, 0, 0, 1500);
    settleGame(game);
    EXPECT_EQ(tk.lastMessage(),
              "总共走了 2 步，其中消掉方格的有 0 步，您总共消去了 0 个方格，台面还有 100 个方格。\r\n\r\n"
              "所用时间：1.5 秒 平均单耗 " +
                  std::string(texts::kNoAverage));
}

TEST_F(SettlementTest, ObserverHearsBeforeTheBoxShowsAndTheBoxTimeIsNotCounted)
{
    playedGame(1, 1, 1, 2000);
    std::size_t reportsWhileOpen = 0;
    std::int64_t startWhileOpen = 0;
    // The callback runs while the report box is open and records the state at that moment. Both
    // variables start at 0, so the checks below also fail if the box never opens.
    tk.queueAnswer(MessageAnswer::Ok, [&] {
        reportsWhileOpen = settlements.reports.size();
        startWhileOpen = game.stats.startTick;
        tk.sleepMs(60000);  // the player reads the report for a minute
    });
    settleGame(game);
    EXPECT_EQ(reportsWhileOpen, 1u);
    EXPECT_NE(startWhileOpen, 0) << "the game was reset before its report was read";
    // 2000 ms and one tile give 2 seconds for both figures. Had the minute spent in the box been
    // counted, the total would read over a minute.
    EXPECT_NE(tk.lastMessage().find("所用时间：2 秒 平均单耗 2 秒"), std::string::npos) << tk.lastMessage();
}

TEST_F(SettlementTest, AnyAnswerToTheReportStillResets)
{
    playedGame(3, 1, 1, 10);
    // The box offers just Ok, yet closing it may yield another answer. The reset must not depend
    // on it.
    tk.queueAnswer(MessageAnswer::Cancel);
    settleGame(game);
    expectFreshGame();
}

TEST_F(SettlementTest, ResetRebuildsThroughTheWindowSetUpOnce)
{
    playedGame(5, 2, 2, 10);
    settleGame(game);
    // Compares the whole list, so a second set-up or another recorded hook call fails as well.
    // Game endings are counted apart, by gameEndings().
    EXPECT_EQ(hooks.calls(), std::vector<std::string>{"setup"});
}

// ---- resetBoard ------------------------------------------------------------------

TEST_F(SettlementTest, ResetLeavesSelectionStepBoxAndDemoModeAlone)
{
    const TileRef selected = tile(5);
    game.engine.firstSelected = true;
    game.engine.selectedTile = selected;
    game.engine.clickedTile = tile(6);
    game.engine.hundredTile = tile(100);
    // Set away from its starting value of 3, so that the check after the reset can tell a restored
    // cooldown from an untouched one.
    game.position.setHundredCooldown(1);
    tk.setStepText("01,91\r\n");
    const std::uint64_t serial = game.engine.moveSerial;

    resetBoard(game);

    EXPECT_TRUE(game.engine.firstSelected);
    // The engine keeps its old reference although the tile behind it is gone. Code that uses these
    // references after a reset has to ask tileExists first; the new tile 5 is a different
    // reference.
    EXPECT_EQ(game.engine.selectedTile, selected);
    EXPECT_FALSE(tileExists(game, game.engine.selectedTile));
    EXPECT_FALSE(tileExists(game, game.engine.clickedTile));
    EXPECT_FALSE(tileExists(game, game.engine.hundredTile));
    EXPECT_EQ(tk.stepText(), "01,91\r\n");
    EXPECT_EQ(game.position.hundredCooldown(), 3);
    // The serial must move on, so a value saved before the reset no longer matches afterwards.
    EXPECT_GT(game.engine.moveSerial, serial);
    EXPECT_FALSE(game.engine.busy);
}

TEST_F(SettlementTest, ResetRemovesTilesOneByOneProcessingEventsAfterEach)
{
    // Taken before the reset because the new board reuses the same numbers. Index k - 1 holds tile
    // k.
    const std::vector<TileRef> old = findTiles(game, 1, 100);
    // What the first handler run during the removal sees of the old board.
    std::vector<int> aliveAtFirstEvent;
    // The posted handler waits for the first event processing, which comes after tile 1 is
    // destroyed and before tile 2 is. It must therefore see tiles 2 to 100 alive.
    tk.post([&] {
        for (int k = 1; k <= 100; ++k)
            if (tileExists(game, old[static_cast<std::size_t>(k - 1)]))
                aliveAtFirstEvent.push_back(k);
    });
    const int eventsBefore = tk.processEventsCalls();
    resetBoard(game);

    std::vector<int> allButFirst;
    for (int k = 2; k <= 100; ++k)
        allButFirst.push_back(k);
    EXPECT_EQ(aliveAtFirstEvent, allButFirst);
    // One round of events per removed tile, and none while the new board is built.
    EXPECT_EQ(tk.processEventsCalls() - eventsBefore, 100);
    EXPECT_EQ(tilesLeft(), 100);
}

TEST_F(SettlementTest, ResetSkipsATileSomethingElseRemovedMeanwhile)
{
    // Runs right after tile 1 is removed, so tile 50 vanishes before the loop gets to it. The loop
    // must pass over it without a round of events, which leaves 99.
    tk.post([&] { destroyTile(game, tile(50)); });
    const int eventsBefore = tk.processEventsCalls();
    resetBoard(game);
    EXPECT_EQ(tk.processEventsCalls() - eventsBefore, 99);
    EXPECT_EQ(tilesLeft(), 100);
}

TEST_F(SettlementTest, NewGameDuringTheRemovalLeavesOneBoard)
{
    playedGame(4, 2, 2, 10);
    // The question is asked from inside the removal, so a second reset can begin while the first
    // is still in its loop. One set-up in total is allowed; two would put 200 tiles on the board.
    tk.post([&] { confirmNewGame(game); });
    resetBoard(game);
    EXPECT_EQ(tilesLeft(), 100);
    EXPECT_EQ(hooks.count("setup"), 1);
    expectFreshGame();
}

TEST_F(SettlementTest, ClicksDuringTheRemovalCountNothingInTheNextGame)
{
    playedGame(4, 2, 2, 10);
    // Tiles 91 and 99 go late in the removal; the player plays them meanwhile.
    tk.post([&] {
        // These clicks land on old tiles after the reset has begun. Counters and clock must
        // therefore be fresh after the last removal, not just before the first.
        click(91);
        click(99);
    });
    resetBoard(game);
    EXPECT_EQ(tilesLeft(), 100);
    expectFreshGame();
}

TEST_F(SettlementTest, ExitDuringTheRemovalBuildsNothing)
{
    // With the main window gone there is nothing to build on: the reset has to notice this after
    // its events and stop without the set-up hook.
    tk.post([&] { tk.destroy(tk.mainWindow()); });
    resetBoard(game);
    EXPECT_EQ(hooks.count("setup"), 0);
    EXPECT_EQ(tilesLeft(), 0);
}

// ---- "新游戏" ----------------------------------------------------------------------

TEST_F(SettlementTest, NewGameCancelledChangesNothing)
{
    click(1);
    click(91);
    const std::vector<TileRef> before = findTiles(game, 1, 100);
    const GameStats stats = game.stats;
    const std::string steps = tk.stepText();
    // Drops the hook calls recorded so far, so the emptiness check at the end covers the cancelled
    // question alone.
    hooks.clearCalls();

    tk.queueAnswer(MessageAnswer::Cancel);
    confirmNewGame(game);

    ASSERT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.lastMessage(), texts::kConfirmNewGame);
    EXPECT_EQ(tk.messageBoxes()[0].buttons, MessageButtons::OkCancel);
    // Compares references, not numbers: a rebuilt board with the same 100 values would fail here.
    EXPECT_EQ(findTiles(game, 1, 100), before);
    EXPECT_EQ(game.stats.startTick, stats.startTick);
    EXPECT_EQ(game.stats.totalSteps, 1);
    EXPECT_EQ(game.stats.clearedTiles, 1);
    EXPECT_EQ(tk.stepText(), steps);
    EXPECT_FALSE(tk.menuDisabled(MenuId::Settle));
    EXPECT_TRUE(hooks.calls().empty());
}

TEST_F(SettlementTest, NewGameConfirmedRebuildsAndKeepsTheOldStepsShown)
{
    click(1);
    click(91);
    tk.queueAnswer(MessageAnswer::Ok);
    confirmNewGame(game);

    expectFreshGame();
    // The step box still lists the finished game's steps after the rebuild; resetBoard does not
    // clear it.
    EXPECT_EQ(tk.stepText(), "01,91\r\n");
    EXPECT_EQ(settlements.reports.size(), 0u) << "a new game shows no statistics";
    EXPECT_EQ(tk.messageBoxCount(), 1u);
}

TEST_F(SettlementTest, NewGameAsksAlsoBeforeAnyGame)
{
    // No tile has been clicked, so no game is running, and the question must come up all the same.
    tk.queueAnswer(MessageAnswer::Cancel);
    confirmNewGame(game);
    EXPECT_EQ(tk.messageBoxCount(), 1u);
}

// ---- "终止清算" is disabled exactly while no game runs ------------------------------

struct GameEnd {
    const char* name;
    // Ends the running game in one particular way. It must return with the game already reset,
    // since the checks follow at once.
    std::function<void(EngineRig&)> end;
};

class SettleMenuTest : public ::testing::TestWithParam<GameEnd>, protected EngineRig {};

TEST_P(SettleMenuTest, DisabledExactlyWhileTheClockIsStopped)
{
    EXPECT_EQ(game.stats.startTick, 0);
    EXPECT_TRUE(tk.menuDisabled(MenuId::Settle));

    click(1);  // only selects, yet starts the game
    EXPECT_NE(game.stats.startTick, 0);
    EXPECT_FALSE(tk.menuDisabled(MenuId::Settle));

    // Set by hand, without running the solver, to show that the ending itself clears them.
    game.stats.usedHint = true;
    game.stats.usedAutoComplete = true;
    const int endingsBefore = hooks.gameEndings();
    // EngineRig is a protected base, so this conversion of *this compiles inside the fixture and
    // its tests but not in outside code.
    GetParam().end(*this);
    EXPECT_EQ(game.stats.startTick, 0);
    EXPECT_TRUE(tk.menuDisabled(MenuId::Settle));
    // The help asked for went with the game, and what worked for it was told to stop.
    EXPECT_FALSE(game.stats.usedHint);
    EXPECT_FALSE(game.stats.usedAutoComplete);
    // Asks for more endings than before, not exactly one, so a way of ending may announce itself
    // more than once.
    EXPECT_GT(hooks.gameEndings(), endingsBefore);

    // The rebuilt board must be able to start a game again, clock and menu item included.
    click(7);
    EXPECT_NE(game.stats.startTick, 0);
    EXPECT_FALSE(tk.menuDisabled(MenuId::Settle));
}

INSTANTIATE_TEST_SUITE_P(
    Ends,
    SettleMenuTest,
    ::testing::Values(GameEnd{"Settlement", [](EngineRig& rig) { settleGame(rig.game); }},
                      GameEnd{"NewGame",
                              [](EngineRig& rig) {
                                  // Queued first, because confirmNewGame takes the answer during
                                  // the call.
                                  rig.tk.queueAnswer(MessageAnswer::Ok);
                                  confirmNewGame(rig.game);
                              }},
                      GameEnd{"Reset", [](EngineRig& rig) { resetBoard(rig.game); }}),
    [](const ::testing::TestParamInfo<GameEnd>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvenor
