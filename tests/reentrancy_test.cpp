// What the game does when the player acts in the middle of something: inside a
// move's waits, inside an open message box, during a rebuild, during a
// demonstration. One test per situation, over the assembled game, each naming
// what the player does; in every one no destroyed tile is touched and the game
// ends consistent (one board, counters that match it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "demo/builtin_solutions.h"
#include "demo/demo_player.h"
#include "demo/demo_texts.h"
#include "demo/step_script.h"
#include "engine/board.h"
#include "engine/engine_texts.h"
#include "support/app_rig.h"
#include "support/fake_toolkit.h"
#include "support/peak_resident.h"
#include "support/recording_hooks.h"
#include "support/table_rows.h"
#include "ui/tile_effects.h"
#include "ui/ui_texts.h"

namespace kalvenor {
namespace {

using testing::FakeToolkit;

// Moments after the second click of a clearing move (virtual milliseconds):
// the blink waits 3 x 210, the glide 10 x 30, the flash 9 x 110.
constexpr std::int64_t kInBlink = 100;
constexpr std::int64_t kInGlide = 700;
constexpr std::int64_t kInFlash = 1100;
// A demonstration's line: blink and glide, no flash.
constexpr std::int64_t kDemoLineMs = 930;
// Long after any one move.
constexpr std::int64_t kLater = 100'000;
class ReentrancyTest : public ::testing::Test, protected testing::AppRig {
protected:
    TileRef tile(int value) { return findTileByValue(game(), value); }
    int tilesLeft() { return static_cast<int>(findTiles(game(), 1, kTileCount).size()); }

    // What the player does with the mouse, delivered as the toolkit would.
    void click(int value)
    {
        const TileRef t = tile(value);
        ASSERT_FALSE(t.isNull()) << "no tile " << value << " to click";
        tk.dispatchFrom(t, [&] { app.tileLeftReleased(t); });
    }
    void rightClick(int value)
    {
        const TileRef t = tile(value);
        ASSERT_FALSE(t.isNull());
        tk.dispatchFrom(t, [&] { app.tileRightReleased(t); });
    }
    void hover(int value)
    {
        const TileRef t = tile(value);
        ASSERT_FALSE(t.isNull());
        tk.dispatchFrom(t, [&] { app.tileMouseMoved(t); });
    }
    // The popup opened on the window's free surface, `item` picked.
    void pick(MenuId item)
    {
        tk.queueMenuPick(item);
        app.windowRightReleased();
    }
    void press(ButtonId button) { app.buttonClicked(button); }
    // `action` arrives `delay` ms from now, inside whatever waits then.
    void at(std::int64_t delay, std::function<void()> action)
    {
        tk.postAt(tk.uptimeMs() + delay, std::move(action));
    }

    // One board of 100 tiles on their home cells, no game running.
    void expectFreshBoard()
    {
        EXPECT_EQ(tilesLeft(), kTileCount);
        for (int value = 1; value <= kTileCount; ++value) {
            const Rect r = tk.geometry(tile(value));
            EXPECT_EQ((Point{r.left, r.top}), homeCell(value)) << "tile " << value;
        }
        EXPECT_EQ(game().stats.startTick, 0);
        EXPECT_EQ(game().stats.totalSteps, 0);
        EXPECT_EQ(game().stats.clearingSteps, 0);
        EXPECT_EQ(game().stats.clearedTiles, 0);
        EXPECT_TRUE(tk.menuDisabled(MenuId::Settle));
        EXPECT_FALSE(game().engine.busy);
    }
    void expectNoDemonstration()
    {
        EXPECT_FALSE(player().active());
        EXPECT_EQ(player().state(), DemoState::Idle);
        EXPECT_TRUE(player().controlWindow().isNull());
    }

    void TearDown() override { EXPECT_EQ(tk.deadRefTouches(), 0u); }
};

// ---- During a player's move ----------------------------------------------------------------

TEST_F(ReentrancyTest, NewGameChosenDuringASwap)
{
    click(1);
    at(kInGlide, [this] {
        tk.queueAnswer(MessageAnswer::Ok);
        pick(MenuId::NewGame);
    });
    click(91);

    // The swap was overtaken: a fresh board, nothing counted, tile 92 back,
    // and the old steps still shown until the next game's first click.
    expectFreshBoard();
    EXPECT_EQ(tk.caption(tk.mainWindow()), texts::kProgramTitle);
    EXPECT_EQ(tk.stepText(), "01,91\r\n");
    click(7);
    EXPECT_EQ(tk.stepText(), "");
    EXPECT_TRUE(game().engine.firstSelected) << "the next click selects afresh";
}

TEST_F(ReentrancyTest, NewGameCancelledDuringASwapLetsTheMoveFinish)
{
    click(1);
    at(kInGlide, [this] {
        tk.queueAnswer(MessageAnswer::Cancel);
        pick(MenuId::NewGame);
    });
    click(91);

    EXPECT_EQ(game().stats.clearedTiles, 1);
    EXPECT_EQ(tilesLeft(), 99);
    EXPECT_TRUE(tile(92).isNull());
}

TEST_F(ReentrancyTest, SettlementChosenDuringTheFlash)
{
    click(1);
    at(kInFlash, [this] { pick(MenuId::Settle); });
    click(91);

    // The report counts the swap but not the clearing still flashing.
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_EQ(settlements.reports[0].stats.totalSteps, 1);
    EXPECT_EQ(settlements.reports[0].stats.clearedTiles, 0);
    EXPECT_EQ(settlements.reports[0].tilesLeft, kTileCount);
    expectFreshBoard();
    EXPECT_FALSE(tile(92).isNull());
}

TEST_F(ReentrancyTest, SettlementChosenDuringTheFinalPairsFlash)
{
    // The last two tiles, 10 and 90, stand in one column after 98 clearings.
    for (const TileRef t : findTiles(game(), 1, kTileCount))
        if (t != tile(10) && t != tile(90))
            destroyTile(game(), t);
    click(10);
    game().stats = {game().stats.startTick, 98, 98, 98};
    at(kInFlash, [this] { pick(MenuId::Settle); });
    click(90);

    // The report shows the game before its final pair; the pair, overtaken,
    // does not settle a second time.
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_EQ(settlements.reports[0].stats.clearedTiles, 98);
    EXPECT_EQ(settlements.reports[0].tilesLeft, 2);
    EXPECT_FALSE(settlements.reports[0].victory());
    expectFreshBoard();
}

TEST_F(ReentrancyTest, TileClickedDuringASwapIsIgnored)
{
    click(1);
    at(kInBlink, [this] {
        click(5);
        hover(6);
        rightClick(7);
    });
    click(91);

    EXPECT_EQ(game().stats.clearedTiles, 1);
    EXPECT_EQ(tk.popupsShown(), 0);
    EXPECT_EQ(tk.border(tile(6)), BorderStyle::ThinSunken);
    EXPECT_EQ(tk.stepText(), "01,91\r\n");
}

TEST_F(ReentrancyTest, WindowRightClickDuringASwapOpensTheMenu)
{
    click(1);
    at(kInBlink, [this] { pick(MenuId::KeepOnTop); });
    click(91);

    EXPECT_EQ(tk.popupsShown(), 1);
    EXPECT_TRUE(tk.alwaysOnTop(tk.mainWindow()));
    EXPECT_EQ(game().stats.clearedTiles, 1);
}

TEST_F(ReentrancyTest, ExitChosenDuringASwap)
{
    click(1);
    at(kInGlide, [this] { pick(MenuId::Exit); });
    click(91);

    EXPECT_TRUE(tk.quitRequested());
    EXPECT_EQ(tilesLeft(), 0);
    EXPECT_EQ(game().stats.totalSteps, 0) << "the overtaken move counted nothing";
}

// ---- Inside an open message box ---------------------------------------------------------------

TEST_F(ReentrancyTest, ClickWhileTheSameTileMessageIsOpen)
{
    click(1);
    tk.queueAnswer(MessageAnswer::Ok, [this] { click(91); });
    click(1);

    // The move made inside the box is complete; the box then closes on it.
    ASSERT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.messageBoxes()[0].text, texts::kSameTile);
    EXPECT_EQ(game().stats.clearedTiles, 1);
    EXPECT_FALSE(game().engine.firstSelected);
    EXPECT_FALSE(game().engine.busy);
    EXPECT_EQ(tk.stepText(), "01,91\r\n");
}

TEST_F(ReentrancyTest, NewGameChosenWhileTheSameTileMessageIsOpen)
{
    click(1);
    tk.queueAnswer(MessageAnswer::Ok, [this] {
        tk.queueAnswer(MessageAnswer::Ok);
        pick(MenuId::NewGame);
    });
    click(1);

    expectFreshBoard();
    click(9);
    EXPECT_EQ(game().engine.selectedTile, tile(9)) << "the old selection went with the old board";
}

TEST_F(ReentrancyTest, ClickWhileTheSettlementReportIsOpen)
{
    click(1);
    click(91);
    tk.queueAnswer(MessageAnswer::Ok, [this] {
        click(2);
        click(12);
    });
    pick(MenuId::Settle);

    // The clicks acted on the old game; the rebuild after the report discards them.
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_EQ(settlements.reports[0].stats.clearedTiles, 1);
    expectFreshBoard();
}

TEST_F(ReentrancyTest, SettlementChosenWhileTheReportIsOpen)
{
    click(1);
    click(91);
    tk.queueAnswer(MessageAnswer::Ok, [this] { pick(MenuId::Settle); });
    pick(MenuId::Settle);

    // The menu item stays enabled until the rebuild: the same game is
    // reported twice, and one fresh board follows.
    ASSERT_EQ(settlements.reports.size(), 2u);
    EXPECT_EQ(settlements.reports[0].stats.clearedTiles, 1);
    EXPECT_EQ(settlements.reports[1].stats.clearedTiles, 1);
    expectFreshBoard();
}

TEST_F(ReentrancyTest, DemoStartedWhileTheNewGameQuestionIsOpen)
{
    click(1);
    click(91);
    tk.queueAnswer(MessageAnswer::Ok, [this] { pick(solutionMenuItem(3)); });
    pick(MenuId::NewGame);

    // The demonstration rebuilt first, played to its victory, then the
    // question was answered and built a fresh board once more.
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_TRUE(settlements.reports[0].victory());
    expectFreshBoard();
    expectNoDemonstration();
}

// ---- During a rebuild ---------------------------------------------------------------------------

TEST_F(ReentrancyTest, ClickDuringTheRebuildCountsNothingInTheNextGame)
{
    click(1);
    click(91);
    // The rebuild removes tiles one by one, events running after each; tiles
    // 95 and 96 are still there for a while.
    tk.post([this] {
        click(95);
        click(96);
    });
    pick(MenuId::Settle);

    expectFreshBoard();
}

TEST_F(ReentrancyTest, NewGameChosenDuringTheRebuild)
{
    click(1);
    click(91);
    tk.post([this] {
        tk.queueAnswer(MessageAnswer::Ok);
        pick(MenuId::NewGame);
    });
    pick(MenuId::Settle);

    expectFreshBoard();
}

TEST_F(ReentrancyTest, ExitChosenDuringTheRebuild)
{
    click(1);
    click(91);
    tk.post([this] { pick(MenuId::Exit); });
    pick(MenuId::Settle);

    EXPECT_TRUE(tk.quitRequested());
    EXPECT_EQ(tilesLeft(), 0) << "nothing is built for a closed window";
}

// A store that cannot keep the first-run mark shows the rules at every
// rebuild, after the new board stands: the player can play on it meanwhile.
class RulesAtEveryRebuildTest : public ReentrancyTest {
protected:
    RulesAtEveryRebuildTest()
    {
        tk.setSettingsReadable(false);
        tk.setSettingsWritable(false);
    }
    void whileTheRulesAreOpen(std::function<void()> action)
    {
        tk.onMessageBox = [this, action, inner = tk.onMessageBox](const std::string& text,
                                                                  MessageButtons buttons) {
            if (text == texts::kRulesText && action) {
                const auto once = action;
                tk.onMessageBox = inner;
                once();
                return MessageAnswer::Ok;
            }
            return inner(text, buttons);
        };
    }
};

TEST_F(RulesAtEveryRebuildTest, GameStartedWhileTheRulesAreShownAtARebuildKeepsItsCount)
{
    click(1);
    click(91);
    whileTheRulesAreOpen([this] {
        click(2);
        click(12);
    });
    pick(MenuId::Settle);

    // 2 + 12 cleared tile 14 on the new board; that game runs on, counted.
    EXPECT_TRUE(tile(14).isNull());
    EXPECT_EQ(tilesLeft(), kTileCount - 1);
    EXPECT_EQ(game().stats.clearedTiles, 1);
    EXPECT_EQ(game().stats.clearingSteps, 1);
    EXPECT_EQ(game().stats.totalSteps, 1);
    EXPECT_NE(game().stats.startTick, 0);
    EXPECT_FALSE(tk.menuDisabled(MenuId::Settle));
    EXPECT_EQ(tk.stepText(), "02,12\r\n");
}

TEST_F(RulesAtEveryRebuildTest, TileHundredUsedWhileTheRulesAreShownAtARebuildRestsItsThreeClearings)
{
    click(1);
    whileTheRulesAreOpen([this] {
        click(10);
        click(100);  // 10 + 100 clears tile 10; tile 100 rests
    });
    pick(MenuId::Settle);

    const TileRef hundred = tile(100);
    EXPECT_FALSE(tk.enabled(hundred));
    EXPECT_EQ(game().position.hundredCooldown(), 0);
    // Two clearings without it leave it resting; the third frees it.
    for (const auto& [first, second] : {std::pair{1, 91}, std::pair{2, 12}}) {
        click(first);
        click(second);
        EXPECT_FALSE(tk.enabled(hundred)) << first << "," << second;
    }
    click(3);
    click(13);
    EXPECT_EQ(game().stats.clearedTiles, 4);
    EXPECT_TRUE(tk.enabled(hundred));
}

TEST_F(RulesAtEveryRebuildTest, NewGameChosenWhileTheRulesAreShownAtARebuild)
{
    click(1);
    click(91);
    whileTheRulesAreOpen([this] {
        tk.queueAnswer(MessageAnswer::Ok);
        pick(MenuId::NewGame);
    });
    pick(MenuId::Settle);

    expectFreshBoard();
}

// ---- Selections that outlive their board ----------------------------------------------------------

TEST_F(ReentrancyTest, RightClickOnTheSelectedTileAfterARebuild)
{
    click(5);
    tk.queueAnswer(MessageAnswer::Ok);
    pick(MenuId::NewGame);
    ASSERT_TRUE(game().engine.firstSelected) << "a rebuild leaves the selection pending";

    // The new tile 5 is not the selected one: the right click opens the menu.
    const int popupsBefore = tk.popupsShown();
    rightClick(5);
    EXPECT_EQ(tk.popupsShown(), popupsBefore + 1);
}

TEST_F(ReentrancyTest, ClickAfterARebuildSelectsAfresh)
{
    click(5);
    tk.queueAnswer(MessageAnswer::Ok);
    pick(MenuId::NewGame);

    click(15);
    EXPECT_EQ(game().engine.selectedTile, tile(15));
    EXPECT_EQ(game().stats.totalSteps, 0) << "no pair with the tile that went";
    click(25);
    EXPECT_EQ(game().stats.clearedTiles, 1) << "15 + 25 cleared tile 40";
    EXPECT_TRUE(tile(40).isNull());
}

TEST_F(ReentrancyTest, HoverOnACellWhoseTileWasCleared)
{
    hover(92);
    click(1);
    click(91);
    ASSERT_TRUE(tile(92).isNull());
    // The cell where 92 stood is empty: the toolkit delivers nothing there.
    // The next tile entered takes the hover look; the gone one is not touched.
    const std::size_t soundsBefore = tk.sounds().size();
    hover(93);
    EXPECT_EQ(tk.border(tile(93)), BorderStyle::RaisedFrame);
    EXPECT_EQ(tk.sounds().size(), soundsBefore + 1);
    EXPECT_EQ(app.effects().hoveredTile, tile(93));
}

TEST_F(ReentrancyTest, HoverAfterTheSelectedTileClearedItself)
{
    // 10 + 100 = 110, less 100: tile 10 clears itself, hovered and selected.
    click(10);
    hover(10);
    click(100);
    ASSERT_TRUE(tile(10).isNull());
    EXPECT_EQ(game().stats.clearedTiles, 1);

    hover(6);
    EXPECT_EQ(tk.border(tile(6)), BorderStyle::RaisedFrame);
    rightClick(20);
    EXPECT_EQ(tk.popupsShown(), 1) << "no selection left to cancel";
    click(20);
    EXPECT_EQ(game().engine.selectedTile, tile(20));
}

// ---- Demonstrations ---------------------------------------------------------------------------------

TEST_F(ReentrancyTest, DemoStartedDuringAPlayersMove)
{
    click(1);
    at(kInBlink, [this] { pick(solutionMenuItem(3)); });
    click(91);

    // The board was rebuilt under the move, which quietly ended; every line
    // of the solution was played to its victory.
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_TRUE(settlements.reports[0].victory());
    EXPECT_EQ(lines.played.size(), readStepScript(solutionScript(3)).size());
    expectFreshBoard();
    expectNoDemonstration();
}

TEST_F(ReentrancyTest, NewGameChosenDuringADemonstration)
{
    at(kInGlide, [this] {
        tk.queueAnswer(MessageAnswer::Ok);
        pick(MenuId::NewGame);
    });
    pick(solutionMenuItem(1));

    // The demonstration's move was overtaken: it ends there, with nothing
    // left to settle.
    EXPECT_EQ(lines.played.size(), 1u);
    EXPECT_TRUE(settlements.reports.empty());
    expectFreshBoard();
    expectNoDemonstration();
}

TEST_F(ReentrancyTest, SettlementChosenDuringADemonstration)
{
    // During the second line's glide (a line without its flash lasts 930 ms);
    // the first line cleared tile 92.
    at(kDemoLineMs + kInGlide, [this] { pick(MenuId::Settle); });
    pick(solutionMenuItem(1));

    ASSERT_EQ(settlements.reports.size(), 1u) << "settled once, from the menu";
    EXPECT_EQ(settlements.reports[0].stats.clearedTiles, 1);
    EXPECT_EQ(lines.played.size(), 2u);
    expectFreshBoard();
    expectNoDemonstration();
}

TEST_F(ReentrancyTest, ClickDuringAPausedDemonstration)
{
    at(1, [this] { press(ButtonId::PauseContinue); });
    at(kLater, [this] {
        // The tile the player designated last is gone; the user's clicks and
        // hovers are not the demonstration's and change nothing.
        click(50);
        click(60);
        hover(70);
        press(ButtonId::PauseContinue);
    });
    pick(solutionMenuItem(1));

    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_TRUE(settlements.reports[0].victory());
    EXPECT_EQ(settlements.reports[0].stats.totalSteps,
              static_cast<std::int32_t>(readStepScript(solutionScript(1)).size()));
    expectNoDemonstration();
}

TEST_F(ReentrancyTest, RightClickOnTheDemonstrationsSelectedTileCancelsIt)
{
    // "5,5" leaves tile 5 selected by the demonstration; the player pauses in
    // the same-tile message and cancels the selection during the pause, so
    // the next line starts a pair of its own.
    tk.queueAnswer(MessageAnswer::Ok, [this] { press(ButtonId::PauseContinue); });
    at(kLater, [this] {
        rightClick(5);
        press(ButtonId::PauseContinue);
    });
    player().playScript("5,5\r\n1,91");

    ASSERT_EQ(lines.played.size(), 2u);
    EXPECT_EQ(lines.played[1].first.kind, ClickOutcome::Kind::Selected);
    EXPECT_EQ(lines.played[1].second.kind, ClickOutcome::Kind::Cleared);
    expectNoDemonstration();
}

TEST_F(ReentrancyTest, DemoStartedFromAStoppedDemosClosingSettlement)
{
    at(1, [this] { press(ButtonId::Stop); });
    tk.queueAnswer(MessageAnswer::Ok, [this] { pick(solutionMenuItem(2)); });
    pick(solutionMenuItem(1));

    // The first run had not returned yet: the second start is refused.
    ASSERT_EQ(tk.messageBoxCount(), 2u);
    EXPECT_EQ(tk.messageBoxes()[1].text, texts::kDemoAlreadyRunning);
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_FALSE(settlements.reports[0].victory());
    expectFreshBoard();
    expectNoDemonstration();
}

TEST_F(ReentrancyTest, CtrlBDuringADemonstrationIsRefused)
{
    tk.setClipboardGbk("1,91");
    at(kInBlink, [this] {
        app.stepBoxKeyDown(KeyCombination::CtrlB);
        app.stepBoxKeyDown(KeyCombination::CtrlB);
    });
    pick(solutionMenuItem(2));

    int refusals = 0;
    for (const auto& box : tk.messageBoxes())
        refusals += box.text == texts::kDemoAlreadyRunning ? 1 : 0;
    EXPECT_EQ(refusals, 2);
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_TRUE(settlements.reports[0].victory());
    expectNoDemonstration();
}

TEST_F(ReentrancyTest, LinesAfterTheFinalPairAreNotPlayed)
{
    const std::string script = std::string(solutionScript(2)) + "\r\n1,91\r\n2,12";
    player().playScript(script);

    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_TRUE(settlements.reports[0].victory());
    EXPECT_EQ(lines.played.size(), readStepScript(solutionScript(2)).size());
    expectFreshBoard();
    expectNoDemonstration();
}

TEST_F(ReentrancyTest, PausePressedDuringTheClosingSettlement)
{
    at(1, [this] { press(ButtonId::Stop); });
    tk.queueAnswer(MessageAnswer::Ok, [this] { press(ButtonId::PauseContinue); });
    pick(solutionMenuItem(1));

    ASSERT_EQ(settlements.reports.size(), 1u);
    expectFreshBoard();
    expectNoDemonstration();
}

TEST_F(ReentrancyTest, ExitPressedDuringADemoPrompt)
{
    tk.queueAnswer(MessageAnswer::Yes, [this] { press(ButtonId::ExitProgram); });
    player().playScript("1,91\r\n0,5\r\n91,11");

    EXPECT_TRUE(tk.quitRequested());
    EXPECT_EQ(lines.played.size(), 1u);
    EXPECT_TRUE(settlements.reports.empty()) << "nothing is settled for a closed window";
    expectNoDemonstration();
}

TEST_F(ReentrancyTest, ExitPressedWhileADemonstrationIsPaused)
{
    at(1, [this] { press(ButtonId::PauseContinue); });
    at(kLater, [this] { press(ButtonId::ExitProgram); });
    pick(solutionMenuItem(3));

    EXPECT_TRUE(tk.quitRequested());
    EXPECT_EQ(lines.played.size(), 1u);
    expectNoDemonstration();
}

TEST_F(ReentrancyTest, ExitChosenInTheFinalPairsReport)
{
    tk.queueAnswer(MessageAnswer::Ok, [this] { pick(MenuId::Exit); });
    pick(solutionMenuItem(2));

    EXPECT_TRUE(tk.quitRequested());
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_TRUE(settlements.reports[0].victory());
    EXPECT_EQ(tilesLeft(), 0);
    expectNoDemonstration();
}

// ---- A notice repeated while it is open ------------------------------------------------
// Each open box nests an event loop; a notice asked for again while it is
// still open brings that box to the front instead of opening another.

// What the player does to see a notice, and what leads up to it.
enum class NoticeAsked { SameTile, Rules, About, ClipboardWithoutSteps };

struct RepeatedNoticeCase : testing::NamedRow {
    NoticeAsked asked;
    std::string_view text;
};

class RepeatedNoticeTest : public ReentrancyTest, public ::testing::WithParamInterface<RepeatedNoticeCase> {
protected:
    void prepare()
    {
        switch (GetParam().asked) {
        case NoticeAsked::SameTile: click(1); break;
        case NoticeAsked::ClipboardWithoutSteps: tk.setClipboardGbk(""); break;
        case NoticeAsked::Rules:
        case NoticeAsked::About: break;
        }
    }
    void ask()
    {
        switch (GetParam().asked) {
        case NoticeAsked::SameTile: click(1); break;
        case NoticeAsked::Rules: pick(MenuId::Rules); break;
        case NoticeAsked::About: pick(MenuId::About); break;
        case NoticeAsked::ClipboardWithoutSteps: app.stepBoxKeyDown(KeyCombination::CtrlB); break;
        }
    }
    int boxesShowing(std::string_view text) const
    {
        int count = 0;
        for (const auto& box : tk.messageBoxes())
            count += box.text == text ? 1 : 0;
        return count;
    }
};

constexpr int kAskedAgain = 3;

TEST_P(RepeatedNoticeTest, BringsTheOpenBoxToTheFrontInsteadOfNestingAnother)
{
    const std::string_view text = GetParam().text;
    prepare();
    std::size_t deepest = 0;
    tk.queueAnswer(MessageAnswer::Ok, [&] {
        for (int i = 0; i < kAskedAgain; ++i) {
            ask();
            deepest = std::max(deepest, tk.openMessageBoxes().size());
        }
    });
    ask();

    EXPECT_EQ(boxesShowing(text), 1);
    EXPECT_EQ(tk.messageBoxRaises(), kAskedAgain);
    EXPECT_EQ(deepest, 1u) << "a second box was opened inside the first";
    EXPECT_TRUE(tk.openMessageBoxes().empty());

    // Once it is closed, the notice opens again.
    ask();
    EXPECT_EQ(boxesShowing(text), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Notices,
    RepeatedNoticeTest,
    ::testing::Values(RepeatedNoticeCase{"SameTile", NoticeAsked::SameTile, texts::kSameTile},
                      RepeatedNoticeCase{"Rules", NoticeAsked::Rules, texts::kRulesText},
                      RepeatedNoticeCase{"About", NoticeAsked::About, texts::kAboutText},
                      RepeatedNoticeCase{"ClipboardWithoutSteps",
                                         NoticeAsked::ClipboardWithoutSteps,
                                         texts::kClipboardHoldsNoSteps}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReentrancyTest, NewGameAskedAgainWhileTheQuestionIsOpenLeavesTheAnswerToTheOpenBox)
{
    click(1);
    click(91);
    tk.queueAnswer(MessageAnswer::Cancel, [this] {
        pick(MenuId::NewGame);
        pick(MenuId::NewGame);
    });
    pick(MenuId::NewGame);

    ASSERT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.messageBoxRaises(), 2);
    EXPECT_EQ(game().stats.clearedTiles, 1) << "only the open box's Cancel decided";
}

// The player clicks the selected tile ten thousand times while its notice is
// open: still one box, and the memory the game holds does not grow with the
// clicks.
TEST_F(ReentrancyTest, TenThousandClicksOnTheSelectedTileKeepOneBoxAndFlatMemory)
{
    constexpr int kClicks = 10'000;
    constexpr int kWarmUp = 1'000;
    constexpr long long kMostGrowthKb = 256;
    app.runMenuCommand(MenuId::QuietMode);
    click(1);
    long long afterWarmUpKb = 0;
    long long afterSoakKb = 0;
    tk.queueAnswer(MessageAnswer::Ok, [&] {
        for (int i = 0; i < kClicks; ++i) {
            if (i == kWarmUp)
                afterWarmUpKb = testing_support::residentKb();
            click(1);
        }
        afterSoakKb = testing_support::residentKb();
    });
    click(1);

    EXPECT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.messageBoxRaises(), kClicks);
    EXPECT_EQ(game().engine.selectedTile, tile(1));
    if (afterWarmUpKb > 0) {
        std::printf("same-tile soak: %d clicks, resident %lld kB after %d, %lld kB after all\n",
                    kClicks,
                    afterWarmUpKb,
                    kWarmUp,
                    afterSoakKb);
        if (testing_support::kResidentGrowthIsBounded) {
            EXPECT_LE(afterSoakKb - afterWarmUpKb, kMostGrowthKb);
        }
    }
}

}  // namespace
}  // namespace kalvenor
