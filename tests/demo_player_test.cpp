// The demonstration player over the assembled game: the built-in solutions,
// the control window and its buttons pressed at chosen moments of the virtual
// clock, the prompts, Ctrl+B, the refusal of a second start, and the way a
// demonstration ends.

#include "demo/demo_player.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/application.h"
#include "demo/builtin_solutions.h"
#include "demo/control_window_place.h"
#include "demo/demo_texts.h"
#include "demo/step_script.h"
#include "demo/steps_help.h"
#include "engine/board.h"
#include "platform/text_codec.h"
#include "support/app_rig.h"
#include "support/board_snapshot.h"
#include "support/fake_toolkit.h"
#include "support/recording_hooks.h"
#include "support/table_rows.h"
#include "ui/ui_texts.h"

namespace kalvenor {
namespace {

using Kind = ClickOutcome::Kind;
using testing::FakeToolkit;
using testing::LineLog;
using testing::SettlementLog;

// Long after any one move has ended: a press posted then reaches the pause wait.
constexpr std::int64_t kLater = 100'000;

// Fixture over the assembled game driven by a virtual clock. A test posts its presses and hooks
// first and then calls playScript, which returns once the demonstration is over, so whatever
// happens during play comes from a posted callback, a queued message answer or a line hook. The
// checks after the call read the records those left behind.
class DemoPlayerTest : public ::testing::Test, protected testing::AppRig {
protected:
    // Goes straight to the application's button handler and takes effect before returning, so a
    // caller inside a posted callback can read the new state or caption on its next line.
    void press(ButtonId button) { app.buttonClicked(button); }
    // A press that arrives `delay` ms of virtual time from now.
    void pressAt(std::int64_t delay, ButtonId button)
    {
        // The delay counts from the moment of posting, not from the start of the script. A delay
        // of 1 lands inside the first move of a script played right afterwards, because that move
        // waits on the same clock.
        tk.postAt(tk.uptimeMs() + delay, [this, button] { press(button); });
    }
    // Looked up afresh on each call because the control window lives no longer than its
    // demonstration. Call it while one is running or paused; afterwards the player's window
    // reference is null.
    Ref pauseButton() { return tk.windowButton(player().controlWindow(), ButtonId::PauseContinue); }
    std::string pauseCaption() { return tk.caption(pauseButton()); }

    void clickByHand(int value)
    {
        // The tile is found by its value on the board as it is now, so the value must not have
        // been cleared yet. The release goes through dispatchFrom with the tile as its source, so
        // the toolkit knows which object the event comes from while the handler runs.
        const TileRef tile = findTileByValue(game(), value);
        tk.dispatchFrom(tile, [this, tile] { app.tileLeftReleased(tile); });
    }

    // Counts the questions about faulty lines by their Yes/No buttons. Settlement and refusal
    // messages carry an Ok button and stay out of the count, though they sit in the same list of
    // boxes.
    std::size_t promptCount() const
    {
        std::size_t count = 0;
        for (const auto& box : tk.messageBoxes())
            count += box.buttons == MessageButtons::YesNo ? 1 : 0;
        return count;
    }

    // The step box after a demonstration of `script` whose lines were all played.
    static std::string stepLogOf(std::string_view script)
    {
        std::string log;
        for (const StepLine& line : readStepScript(script))
            log += stepLineText(tileCaption(line.first), tileCaption(line.second));
        return log;
    }

    // What must hold after every way a demonstration can end: the player is idle, it has let go of
    // its control window, and no reference to a destroyed object was used on the way out. Call it
    // after playScript has returned.
    void expectClosedDown()
    {
        EXPECT_FALSE(player().active());
        EXPECT_EQ(player().state(), DemoState::Idle);
        EXPECT_TRUE(player().controlWindow().isNull());
        EXPECT_EQ(tk.deadRefTouches(), 0u);
    }

    // Expects exactly one settlement, for a game whose single move cleared one tile, as 1,91 does
    // by removing tile 92. The report keeps the figures from the time of settling, whereas game()
    // already shows the board that followed, so the two are checked against different numbers.
    void expectSettledAfterOneClearing()
    {
        // ASSERT leaves this helper and not the calling test, so the caller's later checks still
        // run. It has to come first because front() on an empty list is undefined.
        ASSERT_EQ(settlements.reports.size(), 1u);
        const SettlementLog::Report& row = settlements.reports.front();
        EXPECT_EQ(row.stats.totalSteps, 1);
        EXPECT_EQ(row.stats.clearingSteps, 1);
        EXPECT_EQ(row.stats.clearedTiles, 1);
        EXPECT_EQ(row.tilesLeft, kTileCount - 1);
        EXPECT_FALSE(row.victory());
        // The settlement rebuilt the board.
        EXPECT_EQ(findTiles(game(), 1, kTileCount).size(), std::size_t{kTileCount});
        // The counter starts over with the new board. The one cleared tile survives in the report
        // above and nowhere in the game.
        EXPECT_EQ(game().stats.clearedTiles, 0);
    }
};

// ---- The built-in solutions ------------------------------------------------------

struct SolutionCase : testing::SolutionRow {
    // Lines the script plays, clearing or not. Solution 1 has 111 steps of which 99 clear, so 12
    // of its moves remove nothing; solution 3 clears with each of its 99.
    int totalSteps;
    // This is 99 for a full board of 100 tiles because the final pair removes two at once: 98
    // single clearings and one double make 100.
    int clearingSteps;
    const char* firstLogLine;
};

// Combines the shared fixture with a parameter through WithParamInterface, because DemoPlayerTest
// already derives from ::testing::Test and TestWithParam would bring in a second copy of it.
class BuiltinSolutionTest : public DemoPlayerTest, public ::testing::WithParamInterface<SolutionCase> {};

TEST_P(BuiltinSolutionTest, PlaysToItsVictorySettlementUnderItsControlWindow)
{
    const SolutionCase& c = GetParam();
    const std::string_view script = solutionScript(c.number);
    const Rect main = tk.geometry(tk.mainWindow());
    Ref window;
    Rect placed;
    bool shown = false;
    // The control window is gone by the time playScript returns, so its place and visibility are
    // captured after the first played line. A window that is no longer null marks the capture as
    // done, and later lines leave it alone.
    lines.afterLine = [&] {
        if (!window.isNull())
            return;
        window = player().controlWindow();
        placed = tk.geometry(window);
        shown = tk.visible(window);
    };

    player().playScript(script);

    // The final pair settles the game by itself. A second settlement when the script runs out
    // would make this two.
    ASSERT_EQ(settlements.reports.size(), 1u) << "one settlement, from inside the final pair";
    const SettlementLog::Report& row = settlements.reports.front();
    EXPECT_EQ(row.stats.totalSteps, c.totalSteps);
    EXPECT_EQ(row.stats.clearingSteps, c.clearingSteps);
    EXPECT_EQ(row.stats.clearedTiles, kTileCount);
    EXPECT_EQ(row.tilesLeft, 0);
    EXPECT_TRUE(row.victory());

    EXPECT_EQ(promptCount(), 0u);
    EXPECT_TRUE(lines.skipped.empty());
    ASSERT_EQ(lines.played.size(), readStepScript(script).size());
    // The last line must end the game with its second click. A script that merely ran out of lines
    // would leave another outcome here.
    EXPECT_EQ(lines.played.back().second.kind, Kind::Final);

    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(shown);
    // Centred under the main window with integer division, so an odd difference in widths is cut
    // down: 570 - 343 = 227 gives 113. The top edge touches the main window's bottom edge.
    EXPECT_EQ(placed.left, main.left + (main.width - placed.width) / 2);
    EXPECT_EQ(placed.top, main.top + main.height);
    // The saved reference is still not null; what has to be gone is the window it refers to.
    EXPECT_FALSE(tk.exists(window));

    EXPECT_EQ(tk.stepText(), stepLogOf(script));
    // The text compared above comes from the game's own formatting functions. This literal fixes
    // the form independently, with captions of at least two digits and a line end after the pair.
    EXPECT_TRUE(tk.stepText().starts_with(std::string(c.firstLogLine) + "\r\n"));
    expectClosedDown();
}

INSTANTIATE_TEST_SUITE_P(Solutions,
                         BuiltinSolutionTest,
                         ::testing::Values(SolutionCase{1, 111, 99, "01,91"},
                                           SolutionCase{2, 101, 99, "01,11"},
                                           SolutionCase{3, 99, 99, "01,11"}),
                         [](const auto& info) { return "Solution" + std::to_string(info.param.number); });

// ---- The control window's buttons ------------------------------------------------

TEST_F(DemoPlayerTest, StopDuringAMoveEndsAfterThatMoveWithASettlement)
{
    pressAt(1, ButtonId::Stop);
    player().playScript(solutionScript(1));

    EXPECT_EQ(lines.played.size(), 1u);
    expectSettledAfterOneClearing();
    expectClosedDown();
}

TEST_F(DemoPlayerTest, PauseHoldsTheNextLineUntilContinue)
{
    std::size_t playedWhilePaused = 0;
    std::string captionWhilePaused;
    std::string captionAfterContinue;
    pressAt(1, ButtonId::PauseContinue);
    // Runs while the player sits in its pause wait. It must press continue, or playScript would go
    // on waiting with nothing left to release it. The captured locals stay valid because
    // playScript returns after this callback has run.
    tk.postAt(tk.uptimeMs() + kLater, [&] {
        playedWhilePaused = lines.played.size();
        captionWhilePaused = pauseCaption();
        press(ButtonId::PauseContinue);
        captionAfterContinue = pauseCaption();
    });

    player().playScript(solutionScript(1));

    // Almost 100 seconds of virtual time have passed since the pause was pressed, and still no
    // second line was played. The pause lets the move under way finish and then holds.
    EXPECT_EQ(playedWhilePaused, 1u);
    // The caption names what the next click will do, so it offers to continue while the
    // demonstration is paused and to pause once it runs again.
    EXPECT_EQ(captionWhilePaused, "继续演示");
    EXPECT_EQ(captionAfterContinue, "暂停演示");
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_TRUE(settlements.reports.front().victory());
    expectClosedDown();
}

TEST_F(DemoPlayerTest, StopWhilePausedEndsWithinOneSlice)
{
    pressAt(1, ButtonId::PauseContinue);
    const std::int64_t stopAt = tk.uptimeMs() + kLater;
    tk.postAt(stopAt, [this] { press(ButtonId::Stop); });
    std::int64_t endedAt = 0;
    // The time is taken in the end hook and not after playScript returns, so that whatever the
    // closing settlement may add to the clock is not counted.
    lines.atEnd = [&] { endedAt = tk.uptimeMs(); };

    player().playScript(solutionScript(1));

    EXPECT_GE(endedAt, stopAt);
    // The pause wait looks for a new request at least every 10 ms of virtual time, so a stop
    // posted at 100000 must be obeyed by 100010 at the latest.
    EXPECT_LE(endedAt, stopAt + 10);
    EXPECT_EQ(lines.played.size(), 1u);
    expectSettledAfterOneClearing();
    expectClosedDown();
}

// A row lists the buttons clicked during the first move, in order, and what must follow. When
// endsAfterFirstLine is set the pausedAfterFirstLine field is not checked, because the game is
// over before anyone looks.
struct PressCase : testing::NamedRow {
    std::vector<ButtonId> duringFirstMove;
    bool pausedAfterFirstLine;
    bool endsAfterFirstLine;
};

class ButtonOrderTest : public DemoPlayerTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonOrderTest, TheLaterClickDecides)
{
    const PressCase& c = GetParam();
    // The presses arrive at 1, 2 and 3 ms, all within the first move, so the player acts on their
    // combined result when that move is done. The spacing keeps their order certain.
    for (std::size_t i = 0; i < c.duringFirstMove.size(); ++i)
        pressAt(static_cast<std::int64_t>(i) + 1, c.duringFirstMove[i]);
    bool pausedLater = false;
    std::size_t playedLater = 0;
    // Looks at the player long after the first move and releases it if it is paused, so the row
    // can run on to its victory. In a row that stops after the first line this may never run,
    // which is why its results are read in the other branch alone.
    tk.postAt(tk.uptimeMs() + kLater, [&] {
        pausedLater = player().state() == DemoState::Paused;
        playedLater = lines.played.size();
        if (pausedLater)
            press(ButtonId::PauseContinue);
    });

    player().playScript(solutionScript(1));

    if (c.endsAfterFirstLine) {
        EXPECT_EQ(lines.played.size(), 1u);
        expectSettledAfterOneClearing();
    } else {
        // A later pause replaces an earlier stop: Stop then Pause leaves the player paused with
        // one line played, and Continue carries it to the victory. Stop, Pause, Continue cancels
        // both and never holds at this point.
        EXPECT_EQ(pausedLater, c.pausedAfterFirstLine);
        if (c.pausedAfterFirstLine) {
            // The count is compared for paused rows alone. A demonstration that runs on has played
            // a number of lines that depends on how long its moves take.
            EXPECT_EQ(playedLater, 1u);
        }
        ASSERT_EQ(settlements.reports.size(), 1u);
        EXPECT_TRUE(settlements.reports.front().victory());
    }
    expectClosedDown();
}

INSTANTIATE_TEST_SUITE_P(
    Presses,
    ButtonOrderTest,
    ::testing::Values(
        PressCase{"StopThenPause", {ButtonId::Stop, ButtonId::PauseContinue}, true, false},
        PressCase{"PauseThenStop", {ButtonId::PauseContinue, ButtonId::Stop}, false, true},
        PressCase{"PauseThenContinue", {ButtonId::PauseContinue, ButtonId::PauseContinue}, false, false},
        // The caption still reads "继续演示" after the stop: the click continues.
        PressCase{"PauseStopContinue",
                  {ButtonId::PauseContinue, ButtonId::Stop, ButtonId::PauseContinue},
                  false,
                  false},
        PressCase{"StopPauseContinue",
                  {ButtonId::Stop, ButtonId::PauseContinue, ButtonId::PauseContinue},
                  false,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// Line 1 is out of range; the buttons are pressed while its prompt is open.
constexpr std::string_view kPromptFirst = "0,5\r\n1,91\r\n91,11\r\n91,12";

TEST_F(DemoPlayerTest, StopDuringAPromptEndsAfterTheNextPlayedLine)
{
    // The stop is pressed from inside the open prompt, which is then answered Yes, so the answer
    // says go on while the button says stop.
    tk.queueAnswer(MessageAnswer::Yes, [this] { press(ButtonId::Stop); });
    player().playScript(kPromptFirst);

    ASSERT_EQ(lines.played.size(), 1u);
    EXPECT_EQ(lines.played.front().number, 2);
    expectSettledAfterOneClearing();
    expectClosedDown();
}

TEST_F(DemoPlayerTest, PauseDuringAPromptPausesAfterTheNextPlayedLine)
{
    tk.queueAnswer(MessageAnswer::Yes, [this] { press(ButtonId::PauseContinue); });
    std::size_t playedWhilePaused = 0;
    tk.postAt(tk.uptimeMs() + kLater, [&] {
        playedWhilePaused = lines.played.size();
        press(ButtonId::PauseContinue);
    });

    player().playScript(kPromptFirst);

    EXPECT_EQ(playedWhilePaused, 1u);
    // Of four lines the first is skipped, which leaves three. Running out of lines then settles
    // the unfinished game with the same three steps.
    EXPECT_EQ(lines.played.size(), 3u);
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_EQ(settlements.reports.front().stats.totalSteps, 3);
    expectClosedDown();
}

// ---- Lines the move engine or the player turns down ------------------------------

TEST_F(DemoPlayerTest, ALineNamingOneTileTwiceLeavesItSelected)
{
    // The first click selects tile 5 and the second finds it already selected, so the move engine
    // shows its message and keeps the selection. The line still counts as played and raises no
    // Yes/No prompt.
    player().playScript("5,5");

    ASSERT_EQ(lines.played.size(), 1u);
    EXPECT_EQ(lines.played[0].first.kind, Kind::Selected);
    EXPECT_EQ(lines.played[0].second.kind, Kind::SameTile);
    ASSERT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.lastMessage(), "您已选定了该目标，请选定其他目标！(右键取消该目标)");
    const TileRef five = findTileByValue(game(), 5);
    // Running out of lines does not undo the selection, and as nothing was cleared there is
    // neither a settlement nor a rebuilt board. The tile therefore still carries its selected
    // border, which an untouched neighbour lacks.
    EXPECT_TRUE(game().engine.firstSelected);
    EXPECT_EQ(game().engine.selectedTile, five);
    EXPECT_NE(tk.border(five), tk.border(findTileByValue(game(), 6)));
    EXPECT_TRUE(settlements.reports.empty());
    expectClosedDown();
}

TEST_F(DemoPlayerTest, AfterATileNamedTwiceTheNextLineRunsOneClickOutOfStep)
{
    // 5 + 15 = 20, same column; then 25 waits selected.
    player().playScript("5,5\r\n15,25");

    ASSERT_EQ(lines.played.size(), 2u);
    EXPECT_EQ(lines.played[1].first.kind, Kind::Cleared);
    EXPECT_EQ(lines.played[1].first.value, 20);
    EXPECT_EQ(lines.played[1].second.kind, Kind::Selected);
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_EQ(settlements.reports.front().stats.clearedTiles, 1);
}

TEST_F(DemoPlayerTest, ATileClearedByTheFirstClickOfItsOwnLineIsNotClicked)
{
    // After 5,5 the line 7,12 pairs 5 with 7, whose sum clears tile 12 itself.
    player().playScript("5,5\r\n7,12");

    // The line counts as played although its second tile vanished between its two clicks. That
    // click is recorded as Dropped, and the reference to the removed tile is not touched.
    ASSERT_EQ(lines.played.size(), 2u);
    EXPECT_EQ(lines.played[1].first.kind, Kind::Cleared);
    EXPECT_EQ(lines.played[1].first.value, 12);
    EXPECT_EQ(lines.played[1].second.kind, Kind::Dropped);
    EXPECT_EQ(tk.deadRefTouches(), 0u);
}

// A script in the clipboard's GBK bytes and the prompts expected from it, in order and in UTF-8.
// Each prompt stands for one skipped line, so the size of the list is also the expected number of
// skipped lines.
struct PromptCase : testing::NamedRow {
    std::string script;
    std::vector<std::string> prompts;
};

class PromptTextTest : public DemoPlayerTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptTextTest, QuotesTheLineNumberAndTheLineAsWritten)
{
    const PromptCase& c = GetParam();
    // No answer is queued, and the toolkit then lets the demonstration go on. That is how a script
    // with several bad lines shows all its prompts in one run.
    player().playScript(c.script);

    std::vector<std::string> prompts;
    // Lines that do play may lead to a settlement message as well. Filtering by buttons keeps that
    // out of the comparison.
    for (const auto& box : tk.messageBoxes()) {
        if (box.buttons != MessageButtons::YesNo)
            continue;
        EXPECT_EQ(box.buttons, MessageButtons::YesNo);
        prompts.push_back(box.text);
    }
    EXPECT_EQ(prompts, c.prompts);
    EXPECT_EQ(lines.skipped.size(), c.prompts.size());
}

// With no one observing the lines (the game itself), the player keeps only
// the beginning of each line for its prompt; the prompts read the same.
TEST_P(PromptTextTest, TheGameWithNoObserverQuotesAlike)
{
    const PromptCase& c = GetParam();
    // Without the observer nothing is recorded in lines, so the message boxes are the one source
    // left to compare.
    player().setObserver(nullptr);
    player().playScript(c.script);

    std::vector<std::string> prompts;
    for (const auto& box : tk.messageBoxes())
        if (box.buttons == MessageButtons::YesNo)
            prompts.push_back(box.text);
    EXPECT_EQ(prompts, c.prompts);
}

// The fixed end of every prompt, set off from the quoted line by an empty line. The quote stands
// directly before it, so an empty script line gives a prompt whose colon is followed by this text.
const std::string kQuestion = "\r\n\r\n请问是否继续自动演示？(继续则忽略此步)";

// Repeats whole characters and not bytes. In UTF-8 the digit 五 takes three bytes and in GBK two,
// so 40 of them test that the quote's limit counts characters.
std::string repeated(std::string_view text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// The limit of 40 in numbers: "0," and 37 fives make 39, one 五 fills the fortieth place, and the
// rest becomes an ellipsis. "1,92." takes 5 places and leaves 35 zeros. In the last row a lone
// line feed does not end a line but shows as a blank, as do the tab and the zero byte; the length
// 14 is given because the string would otherwise end at that zero byte.
INSTANTIATE_TEST_SUITE_P(
    Prompts,
    PromptTextTest,
    ::testing::Values(
        PromptCase{
            "OutOfRange", "abc,5", {"第 1 步出错(数字超出范围，最小值 1；最大值 100)：abc,5" + kQuestion}},
        PromptCase{"EmptyLinesCount",
                   "\r\n\r\n1,101",
                   {"第 1 步出错(数字超出范围，最小值 1；最大值 100)：" + kQuestion,
                    "第 2 步出错(数字超出范围，最小值 1；最大值 100)：" + kQuestion,
                    "第 3 步出错(数字超出范围，最小值 1；最大值 100)：1,101" + kQuestion}},
        PromptCase{"MissingFirstOrSecond",
                   "1,91\r\n92,1\r\n1,92\r\n92,92",
                   {"第 2 步出错(数字不存在)：92,1" + kQuestion,
                    "第 3 步出错(数字不存在)：1,92" + kQuestion,
                    "第 4 步出错(数字不存在)：92,92" + kQuestion}},
        PromptCase{"GbkLineShownAsWritten",
                   utf8ToGbk("１２，五"),
                   {"第 1 步出错(数字超出范围，最小值 1；最大值 100)：１２，五" + kQuestion}},
        // A prompt quotes at most 40 characters of a line, so that its box
        // stays small and its buttons in reach whatever the clipboard held.
        PromptCase{
            "FortyCharactersQuotedWhole",
            "0," + std::string(38, '7'),
            {"第 1 步出错(数字超出范围，最小值 1；最大值 100)：0," + std::string(38, '7') + kQuestion}},
        PromptCase{"LongerLineCutWithAnEllipsis",
                   "1,91\r\n1,92" + std::string(5000, ' ') + "\r\n1,92." + std::string(36, '0') + "x",
                   {"第 2 步出错(数字不存在)：1,92" + std::string(36, ' ') + "…" + kQuestion,
                    "第 3 步出错(数字不存在)：1,92." + std::string(35, '0') + "…" + kQuestion}},
        PromptCase{"CutNeverSplitsACharacter",
                   utf8ToGbk("0," + std::string(37, '5') + "五六七"),
                   {"第 1 步出错(数字超出范围，最小值 1；最大值 100)：0," + std::string(37, '5') + "五…" +
                    kQuestion}},
        PromptCase{"FortyTwoByteCharactersQuotedWhole",
                   utf8ToGbk(repeated("五", 40)),
                   {"第 1 步出错(数字超出范围，最小值 1；最大值 100)：" + repeated("五", 40) + kQuestion}},
        PromptCase{
            "OneByteMoreAfterFortyTwoByteCharacters",
            utf8ToGbk(repeated("五", 40) + "x"),
            {"第 1 步出错(数字超出范围，最小值 1；最大值 100)：" + repeated("五", 40) + "…" + kQuestion}},
        PromptCase{"ControlCharactersShowAsBlanks",
                   std::string("1,101\n91,11\t\0x", 14),
                   {"第 1 步出错(数字超出范围，最小值 1；最大值 100)：1,101 91,11  x" + kQuestion}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DemoPlayerTest, AMissingTileClicksNothingOnItsLine)
{
    // Tile 92 is gone after line 1; line 2 names 1 first, which must not be selected.
    player().playScript("1,91\r\n1,92\r\n1,91");

    ASSERT_EQ(lines.played.size(), 2u);
    EXPECT_EQ(lines.played[1].number, 3);
    EXPECT_EQ(lines.played[1].first.kind, Kind::Selected);
    EXPECT_EQ(lines.played[1].second.kind, Kind::SwapOnly);
}

TEST_F(DemoPlayerTest, NoToAPromptEndsTheDemonstration)
{
    tk.queueAnswer(MessageAnswer::No);
    player().playScript("1,91\r\n0,5\r\n91,11");

    ASSERT_EQ(lines.played.size(), 1u);
    EXPECT_EQ(lines.ended, 1);
    expectSettledAfterOneClearing();
    expectClosedDown();
}

// ---- The end of a demonstration ---------------------------------------------------

// Solution 3 without its last line: 98 tiles cleared, tiles 1 and 99 left.
std::string solution3UpToTheFinalPair()
{
    // Cutting two characters past the last line end keeps that line end, so a tail can be appended
    // directly. This relies on the script having no line end after its last line; otherwise
    // nothing would be cut off.
    const std::string_view script = solutionScript(3);
    return std::string(script.substr(0, script.rfind("\r\n") + 2));
}

// Each tail goes on after the final pair with lines that would be legal on a new board, so a
// player that did not stop there would give itself away.
struct FinalCase : testing::NamedRow {
    std::string tail;  // after solution 3 up to its final pair
    int playedLines;   // the line of the final pair is the last one played
    bool finalOnFirstClick;
};

class FinalPairTest : public DemoPlayerTest, public ::testing::WithParamInterface<FinalCase> {};

TEST_P(FinalPairTest, EndsTheDemonstrationWithItsOneSettlement)
{
    const FinalCase& c = GetParam();
    player().playScript(solution3UpToTheFinalPair() + c.tail);

    ASSERT_EQ(lines.played.size(), static_cast<std::size_t>(c.playedLines));
    const LineLog::Played& last = lines.played.back();
    // Once tile 1 is selected by "1,1", the 99 that opens the next line completes the pair, so the
    // victory falls on that line's first click and its second click must not reach the new board.
    EXPECT_EQ((c.finalOnFirstClick ? last.first : last.second).kind, Kind::Final);
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_TRUE(settlements.reports.front().victory());
    // Nothing was played on the rebuilt board.
    EXPECT_EQ(game().stats.startTick, 0);
    EXPECT_EQ(findTiles(game(), 1, kTileCount).size(), std::size_t{kTileCount});
    expectClosedDown();
}

INSTANTIATE_TEST_SUITE_P(Endings,
                         FinalPairTest,
                         ::testing::Values(FinalCase{"OnTheSecondClick", "01,99\r\n1,91\r\n91,11", 99, false},
                                           // 1,1 leaves tile 1 selected: 99 completes the pair.
                                           FinalCase{"OnTheFirstClick", "1,1\r\n99,1\r\n1,91", 100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A menu command given in the middle of a move, and how many settlements that command shows by
// itself. The demonstration must add none of its own.
struct OvertakeCase : testing::NamedRow {
    MenuId command;
    std::size_t settlementsShown;  // the command's own
};

class OvertakenMoveTest : public DemoPlayerTest, public ::testing::WithParamInterface<OvertakeCase> {};

TEST_P(OvertakenMoveTest, ANewGameDuringAMoveEndsTheDemonstration)
{
    const OvertakeCase& c = GetParam();
    // Runs while the first pair waits on the clock, so the board is replaced underneath a move
    // that has yet to finish.
    tk.postAt(tk.uptimeMs() + 1, [this, &c] { app.runMenuCommand(c.command); });

    player().playScript(solutionScript(1));

    ASSERT_EQ(lines.played.size(), 1u);
    // The interrupted move notices on waking that its game is gone and reports Abandoned without
    // clearing anything. The line is still recorded, and the player takes this outcome as its end.
    EXPECT_EQ(lines.played[0].second.kind, Kind::Abandoned);
    EXPECT_EQ(settlements.reports.size(), c.settlementsShown);
    // A start tick of zero means that no move has begun on the new board: neither the rest of the
    // old move nor the script's next line reached it.
    EXPECT_EQ(game().stats.startTick, 0);
    EXPECT_EQ(findTiles(game(), 1, kTileCount).size(), std::size_t{kTileCount});
    expectClosedDown();
}

INSTANTIATE_TEST_SUITE_P(Commands,
                         OvertakenMoveTest,
                         ::testing::Values(OvertakeCase{"NewGame", MenuId::NewGame, 0},
                                           OvertakeCase{"Settle", MenuId::Settle, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Empty scripts and Ctrl+B -----------------------------------------------------

TEST_F(DemoPlayerTest, AnEmptyScriptShowsAndRemovesTheControlWindowAndSettlesNothing)
{
    const std::string logBefore = tk.stepText();
    Ref window;
    bool shown = false;
    // An empty script plays no line, so the after-line hook cannot be used here. The end hook
    // still finds the control window in place, before it is removed.
    lines.atEnd = [&] {
        window = player().controlWindow();
        shown = tk.visible(window);
    };

    player().playScript("");

    EXPECT_EQ(lines.ended, 1);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(tk.exists(window));
    EXPECT_TRUE(lines.played.empty());
    // No tile was cleared, so there is nothing to settle, unlike a script that ends after at least
    // one clearing.
    EXPECT_TRUE(settlements.reports.empty());
    EXPECT_EQ(tk.messageBoxCount(), 0u);
    EXPECT_EQ(tk.stepText(), logBefore);
    expectClosedDown();
}

// Ctrl+B on a clipboard that names no two tiles on any line: the game under
// way (two moves played, a tile selected) stays exactly as it was, and a
// message says why nothing is replayed.
struct NoStepsCase : testing::NamedRow {
    const char* clipboard;
};

class NoStepsOnTheClipboardTest : public DemoPlayerTest, public ::testing::WithParamInterface<NoStepsCase> {};

TEST_P(NoStepsOnTheClipboardTest, CtrlBKeepsTheGameOnTheBoard)
{
    // Four clicks make two moves: 1 + 91 clears tile 92 and 2 + 12 clears tile 14. The fifth click
    // leaves tile 5 waiting, so a restart would lose both a score and a selection.
    clickByHand(1);
    clickByHand(91);
    clickByHand(2);
    clickByHand(12);
    clickByHand(5);
    ASSERT_EQ(game().stats.clearedTiles, 2);
    ASSERT_EQ(tk.messageBoxCount(), 0u);
    // Taken by value before the key press, like the statistics and the log below, so that the
    // later comparison is with the old state and not with the live game.
    const std::vector<testing::TileState> board = testing::boardSnapshot(game(), tk);
    const GameStats stats = game().stats;
    const std::string log = tk.stepText();
    const TileRef selected = game().engine.selectedTile;

    tk.setClipboardGbk(GetParam().clipboard);
    app.stepBoxKeyDown(KeyCombination::CtrlB);

    EXPECT_EQ(testing::boardSnapshot(game(), tk), board);
    EXPECT_EQ(game().stats.clearedTiles, stats.clearedTiles);
    EXPECT_EQ(game().stats.totalSteps, stats.totalSteps);
    EXPECT_EQ(game().stats.startTick, stats.startTick);
    EXPECT_EQ(tk.stepText(), log);
    EXPECT_TRUE(game().engine.firstSelected);
    EXPECT_EQ(game().engine.selectedTile, selected);
    // The end hook never ran, so the clipboard was turned down before the player started. Starting
    // and ending at once would have rebuilt a board with cleared tiles.
    EXPECT_EQ(lines.ended, 0);
    EXPECT_TRUE(settlements.reports.empty());
    ASSERT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.lastMessage(), texts::kClipboardHoldsNoSteps);
    expectClosedDown();
}

INSTANTIATE_TEST_SUITE_P(Clipboards,
                         NoStepsOnTheClipboardTest,
                         ::testing::Values(NoStepsCase{"Empty", ""},
                                           NoStepsCase{"BlankLines", "\r\n\r\n  \r\n"},
                                           NoStepsCase{"Words", "hello, world"},
                                           NoStepsCase{"ValuesOutOfRange", "0,5\r\n101,3\r\n-5,5\r\n"},
                                           NoStepsCase{"OneValueALine", "1\r\n91\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One line that names two tiles is enough: the lines around it are reported
// as the demonstration reaches them.
TEST_F(DemoPlayerTest, CtrlBReplaysAClipboardWithOneStepAmongOtherLines)
{
    tk.setClipboardGbk("hello\r\n1,91\r\n");
    app.stepBoxKeyDown(KeyCombination::CtrlB);

    EXPECT_EQ(promptCount(), 1u);
    EXPECT_EQ(lines.played.size(), 1u);
    EXPECT_EQ(settlements.reports.size(), 1u);
    expectClosedDown();
}

// Which key presses make Ctrl+B is the step box's to tell (the Qt toolkit's
// key table); here the combination replays the clipboard.
TEST_F(DemoPlayerTest, CtrlBReplaysTheClipboard)
{
    tk.setClipboardGbk("1,91");
    app.stepBoxKeyDown(KeyCombination::CtrlB);

    // The text has no line end after its pair; the last line counts all the same.
    EXPECT_EQ(lines.ended, 1);
    EXPECT_EQ(lines.played.size(), 1u);
    EXPECT_EQ(settlements.reports.size(), 1u);
    expectClosedDown();
}

// ---- Ctrl+B while the clipboard is awaited -----------------------------------------
// Reading the clipboard may wait for its owner with events handled meanwhile;
// what arrives then must neither nest a second read nor touch a closed game.

struct ClipboardWaitCase : testing::NamedRow {
    // Runs inside the clipboard read (or, for a running demonstration, inside
    // its prompt).
    std::function<void(Application&, FakeToolkit&)> meanwhile;
    // Chooses where the event strikes: inside a prompt of a demonstration already running, or
    // inside the clipboard read that Ctrl+B began.
    bool duringADemonstration;
    int reads;           // clipboard reads in all
    int demonstrations;  // runs of the player that reached their end
    bool refused;        // the "already running" message was shown
};

class ClipboardWaitTest : public DemoPlayerTest, public ::testing::WithParamInterface<ClipboardWaitCase> {};

TEST_P(ClipboardWaitTest, EventsDuringTheReadAreHandledSafely)
{
    const ClipboardWaitCase& c = GetParam();
    tk.setClipboardGbk("1,91");
    bool ran = false;
    // Lets the event happen once however often the hook is called. Without the guard, a Ctrl+B
    // that did lead to a second read could call itself again from there without end.
    const auto once = [&] {
        if (!ran) {
            ran = true;
            c.meanwhile(app, tk);
        }
    };
    if (c.duringADemonstration) {
        tk.queueAnswer(MessageAnswer::Yes, once);
        // The pair 0,0 is out of range and brings up a prompt at once, which gives the event its
        // moment. The valid second line lets the demonstration reach its normal end.
        player().playScript("0,0\r\n1,91");
    } else {
        tk.whileClipboardRead(once);
        app.stepBoxKeyDown(KeyCombination::CtrlB);
    }

    EXPECT_TRUE(ran);
    // A second Ctrl+B during the wait joins the read under way, giving one read and one
    // demonstration. During a demonstration it is refused before the clipboard is read, giving
    // none.
    EXPECT_EQ(tk.clipboardReads(), c.reads);
    // Exit during the wait leaves this at zero: the text still arrives, but the game is closing
    // and the player must not start on it.
    EXPECT_EQ(lines.ended, c.demonstrations);
    bool refused = false;
    for (const auto& box : tk.messageBoxes())
        refused = refused || box.text == texts::kDemoAlreadyRunning;
    EXPECT_EQ(refused, c.refused);
    expectClosedDown();
}

INSTANTIATE_TEST_SUITE_P(
    Waits,
    ClipboardWaitTest,
    ::testing::Values(
        ClipboardWaitCase{"CtrlBAgainJoinsTheWait",
                          [](Application& app, FakeToolkit&) { app.stepBoxKeyDown(KeyCombination::CtrlB); },
                          false,
                          1,
                          1,
                          false},
        ClipboardWaitCase{"ExitDuringTheWaitPlaysNothing",
                          [](Application& app, FakeToolkit&) { app.runMenuCommand(MenuId::Exit); },
                          false,
                          1,
                          0,
                          false},
        ClipboardWaitCase{"CtrlBDuringADemonstrationReadsNothing",
                          [](Application& app, FakeToolkit&) { app.stepBoxKeyDown(KeyCombination::CtrlB); },
                          true,
                          0,
                          1,
                          true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A second start ----------------------------------------------------------------

struct SecondStartCase : testing::NamedRow {
    std::function<void(Application&, FakeToolkit&)> start;
};

class SecondStartTest : public DemoPlayerTest, public ::testing::WithParamInterface<SecondStartCase> {};

TEST_P(SecondStartTest, IsRefusedWhileADemonstrationRuns)
{
    // The second start comes from an event handled inside the first move, the way a menu click
    // would reach a game that is still waiting.
    tk.postAt(tk.uptimeMs() + 1, [this] { GetParam().start(app, tk); });
    player().playScript(solutionScript(1));

    // The refusal comes first and the victory message of the running demonstration second. Any
    // further box would mean that the attempt had disturbed the script.
    ASSERT_EQ(tk.messageBoxCount(), 2u);
    EXPECT_EQ(tk.messageBoxes()[0].text, "当前正在演示中，请先终止当前演示再开始新的演示！");
    EXPECT_EQ(tk.messageBoxes()[0].buttons, MessageButtons::Ok);
    ASSERT_EQ(settlements.reports.size(), 1u);
    // 111 steps belong to solution 1. The menu start asked for solution 2, which has 101, so the
    // number also tells which script was played to the end.
    EXPECT_EQ(settlements.reports.front().stats.totalSteps, 111);
    EXPECT_TRUE(settlements.reports.front().victory());
    EXPECT_EQ(lines.ended, 1);
    expectClosedDown();
}

INSTANTIATE_TEST_SUITE_P(Starts,
                         SecondStartTest,
                         ::testing::Values(SecondStartCase{"FromTheMenu",
                                                           [](Application& app, FakeToolkit&) {
                                                               app.runMenuCommand(solutionMenuItem(2));
                                                           }},
                                           SecondStartCase{"ByCtrlB",
                                                           [](Application& app, FakeToolkit& tk) {
                                                               tk.setClipboardGbk("1,91");
                                                               app.stepBoxKeyDown(KeyCombination::CtrlB);
                                                           }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DemoPlayerTest, AStartFromAStoppedDemonstrationsClosingSettlementIsRefused)
{
    pressAt(1, ButtonId::Stop);
    int windowsDuringBox = 0;
    // The callback runs while the settlement box is open, at which point the player already says
    // Idle but playScript has not returned.
    tk.queueAnswer(MessageAnswer::Ok, [&] {
        EXPECT_EQ(player().state(), DemoState::Idle);
        // The control window is still there although the state is Idle. The state alone therefore
        // does not tell whether a new demonstration may start, and the start below has to be
        // refused.
        windowsDuringBox = tk.exists(player().controlWindow()) ? 1 : 0;
        app.runMenuCommand(solutionMenuItem(3));
    });

    player().playScript(solutionScript(1));

    ASSERT_EQ(tk.messageBoxCount(), 2u);
    // The settlement box was opened first and the refusal appeared on top of it, hence this order
    // in the list.
    EXPECT_TRUE(tk.messageBoxes()[0].text.starts_with("总共走了 1 步"));
    EXPECT_EQ(tk.messageBoxes()[1].text, texts::kDemoAlreadyRunning);
    EXPECT_EQ(windowsDuringBox, 1);
    EXPECT_EQ(lines.ended, 1);
    expectSettledAfterOneClearing();
    expectClosedDown();
}

// ---- The board a demonstration starts on ------------------------------------------

TEST_F(DemoPlayerTest, TilesClearedByHandAreRebuiltFirstAndTheWindowStaysUnderTheOldPlace)
{
    clickByHand(1);
    clickByHand(91);
    ASSERT_EQ(game().stats.clearedTiles, 1);
    const Rect centred = tk.geometry(tk.mainWindow());
    // Moved away from the centre so that the old place and the place after a rebuild can be told
    // apart.
    tk.move(tk.mainWindow(), 10, 20);
    Rect placed;
    lines.afterLine = [&] {
        if (placed.width == 0)
            placed = tk.geometry(player().controlWindow());
    };

    player().playScript(solutionScript(3));

    // Only the demonstration's own game was settled: the hand-played one was
    // swept away by the rebuild.
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_EQ(settlements.reports.front().stats.totalSteps, 99);
    EXPECT_TRUE(settlements.reports.front().victory());
    // Measured from (10, 20), where the main window stood when the demonstration was started,
    // although the window itself is found back at its centred place afterwards.
    EXPECT_EQ(placed.left, 10 + (centred.width - placed.width) / 2);
    EXPECT_EQ(placed.top, 20 + centred.height);
    EXPECT_EQ(tk.geometry(tk.mainWindow()), centred);
    expectClosedDown();
}

TEST_F(DemoPlayerTest, APendingSelectionWithNothingClearedIsCompletedByTheScript)
{
    // A selection without a cleared tile does not cause a rebuild. The script's 15 therefore meets
    // the waiting 5 and clears tile 20 with its first click, where a fresh board would have
    // reported Selected.
    clickByHand(5);
    player().playScript("15,25");

    ASSERT_EQ(lines.played.size(), 1u);
    EXPECT_EQ(lines.played[0].first.kind, Kind::Cleared);
    EXPECT_EQ(lines.played[0].first.value, 20);
}

TEST_F(DemoPlayerTest, ADemonstrationStartedUnderAPlayersMoveRebuildsAndPlaysEveryLine)
{
    clickByHand(1);
    // The second click's blink waits; the demonstration starts inside it.
    tk.postAt(tk.uptimeMs() + 1, [this] { app.runMenuCommand(solutionMenuItem(3)); });
    // This click does not return until the whole demonstration, started from within its wait, has
    // been played. The hand move then resumes over a board that has been rebuilt twice.
    clickByHand(91);

    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_EQ(settlements.reports.front().stats.totalSteps, 99);
    EXPECT_TRUE(settlements.reports.front().victory());
    EXPECT_EQ(lines.played.size(), 99u);
    // The old move must not leave the engine locked, nor add its own step to the new game's count
    // when it finally unwinds.
    EXPECT_FALSE(game().engine.busy);
    EXPECT_EQ(game().stats.totalSteps, 0);
    expectClosedDown();
}

TEST_F(DemoPlayerTest, UserClicksOnTilesDuringADemonstrationAreIgnored)
{
    // One click falls into the first move; the other is posted for the later pause, when no move
    // is running and the board would otherwise accept it.
    tk.postAt(tk.uptimeMs() + 1, [this] { clickByHand(50); });
    pressAt(kLater / 2, ButtonId::PauseContinue);
    tk.postAt(tk.uptimeMs() + kLater, [this] {
        clickByHand(100);
        press(ButtonId::PauseContinue);
    });

    player().playScript(solutionScript(1));

    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_EQ(settlements.reports.front().stats.totalSteps, 111);
    EXPECT_TRUE(settlements.reports.front().victory());
    // A click that got through would pair with the script's own clicks and shift all that follow,
    // so an unchanged step log is the strictest sign that both were ignored.
    EXPECT_EQ(tk.stepText(), stepLogOf(solutionScript(1)));
    expectClosedDown();
}

// ---- Exit during a demonstration ---------------------------------------------------

class ExitTest;

struct ExitCase : testing::NamedRow {
    // Arranges the press of the exit button.
    std::function<void(ExitTest&)> arrange;
};

// Makes pressAt public so that the rows' lambdas, which are not members, can call it. The class is
// declared ahead of ExitCase because the row's function type names it, and defined after because
// it takes the row as its parameter.
class ExitTest : public DemoPlayerTest, public ::testing::WithParamInterface<ExitCase> {
public:
    using DemoPlayerTest::pressAt;
};

TEST_P(ExitTest, UnwindsWithoutTouchingWhatIsGone)
{
    GetParam().arrange(*this);
    player().playScript(solutionScript(1));

    EXPECT_TRUE(tk.quitRequested());
    EXPECT_EQ(lines.ended, 1);
    // Two lines at most, for the row that exits during the second move. The script has 111, so the
    // exit must have ended it early.
    EXPECT_LE(lines.played.size(), 2u);
    // Leaving the program does not settle the game, unlike Stop, even when a tile has been
    // cleared.
    EXPECT_TRUE(settlements.reports.empty());
    expectClosedDown();
}

INSTANTIATE_TEST_SUITE_P(Moments,
                         ExitTest,
                         ::testing::Values(ExitCase{"DuringAMove",
                                                    [](ExitTest& t) { t.pressAt(1, ButtonId::ExitProgram); }},
                                           ExitCase{"WhilePaused",
                                                    [](ExitTest& t) {
                                                        t.pressAt(1, ButtonId::PauseContinue);
                                                        t.pressAt(kLater, ButtonId::ExitProgram);
                                                    }},
                                           ExitCase{"DuringTheSecondMove",
                                                    [](ExitTest& t) {
                                                        t.pressAt(1, ButtonId::PauseContinue);
                                                        t.pressAt(kLater, ButtonId::PauseContinue);
                                                        // Continue is noticed within one 10 ms slice of the
                                                        // pause wait, so 20 ms after it the second line's
                                                        // move has begun and the exit strikes inside it.
                                                        t.pressAt(kLater + 20, ButtonId::ExitProgram);
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DemoPlayerTest, ExitDuringTheClosingSettlementUnwindsWithoutTouchingWhatIsGone)
{
    pressAt(1, ButtonId::Stop);
    // The exit is pressed while the settlement box is open, so the player returns from its own
    // message into a program that is already closing.
    tk.queueAnswer(MessageAnswer::Ok, [this] { press(ButtonId::ExitProgram); });
    player().playScript(solutionScript(1));

    EXPECT_TRUE(tk.quitRequested());
    // The settlement was recorded before the exit, so it counts here, in contrast to an exit
    // during the moves.
    EXPECT_EQ(settlements.reports.size(), 1u);
    expectClosedDown();
}

TEST_F(DemoPlayerTest, ExitDuringAPromptUnwindsWithoutTouchingWhatIsGone)
{
    tk.queueAnswer(MessageAnswer::Yes, [this] { press(ButtonId::ExitProgram); });
    player().playScript("1,91\r\n0,5\r\n91,11");

    EXPECT_TRUE(tk.quitRequested());
    EXPECT_EQ(lines.played.size(), 1u);
    EXPECT_TRUE(settlements.reports.empty());
    expectClosedDown();
}

// ---- The help message --------------------------------------------------------------

// ---- The control window's place ---------------------------------------------------

// MainWindow's outer size at the game's usual frame, and the control window's.
constexpr Rect kMainAt(int left, int top)
{
    return {left, top, 570, 525};
}
constexpr Size kControl{343, 63};

// Two rectangles in screen coordinates and the top left corner expected for the control window.
// The work area may start away from (0, 0), so its left and top have to be added when its far
// edges are worked out.
struct PlaceCase : testing::NamedRow {
    Rect mainWindow;
    Rect workArea;
    Point expected;
};

class ControlWindowPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ControlWindowPlaceTest, StandsUnderMainWindowOrAsNearAsTheWorkAreaAllows)
{
    const PlaceCase& c = GetParam();
    // The wanted place is moved just as far as the work area demands. A main window at (600, 100)
    // asks for x = 600 + 113 = 713, but 713 + 343 passes 1024, so x becomes 1024 - 343 = 681 while
    // y stays 625. At (-300, 100) the wanted x of -187 becomes 0.
    const Point at = controlWindowPlace(c.mainWindow, kControl, c.workArea);
    EXPECT_EQ(at, c.expected);
    // A window larger than the work area in either direction cannot satisfy the bounds below. For
    // that case the row's expected corner, the work area's own, is the whole rule.
    if (kControl.width > c.workArea.width || kControl.height > c.workArea.height)
        return;
    // Whole inside the work area whenever it can be.
    EXPECT_GE(at.x, c.workArea.left);
    EXPECT_GE(at.y, c.workArea.top);
    EXPECT_LE(at.x + kControl.width, c.workArea.left + c.workArea.width);
    EXPECT_LE(at.y + kControl.height, c.workArea.top + c.workArea.height);
}

// 570 - 343 = 227 leaves 113 on the left (113.5 truncated).
INSTANTIATE_TEST_SUITE_P(
    Screens,
    ControlWindowPlaceTest,
    ::testing::Values(
        PlaceCase{{"under MainWindow on a large screen"}, kMainAt(227, 106), {0, 0, 1024, 768}, {340, 631}},
        PlaceCase{{"touching the screen's bottom edge"}, kMainAt(227, 180), {0, 0, 1024, 768}, {340, 705}},
        PlaceCase{{"moved up only as far as the 800 x 600 screen needs"},
                  kMainAt(115, 22),
                  {0, 0, 800, 600},
                  {228, 537}},
        PlaceCase{{"above a 40-pixel panel at the bottom"}, kMainAt(115, 22), {0, 0, 800, 560}, {228, 497}},
        PlaceCase{{"beside the screen's right edge"}, kMainAt(600, 100), {0, 0, 1024, 768}, {681, 625}},
        PlaceCase{{"beside the screen's left edge"}, kMainAt(-300, 100), {0, 0, 1024, 768}, {0, 625}},
        PlaceCase{{"below a panel at the top"}, kMainAt(227, -560), {0, 32, 1024, 736}, {340, 32}},
        PlaceCase{{"in a work area that does not start at the corner"},
                  kMainAt(1100, 400),
                  {1024, 0, 800, 900},
                  {1213, 837}},
        PlaceCase{{"at the corner of a work area smaller than itself"},
                  kMainAt(0, 0),
                  {10, 20, 300, 40},
                  {10, 20}}));

TEST_F(DemoPlayerTest, TheControlWindowStandsAboveAPanelThatCoversItsPlace)
{
    const Rect main = tk.geometry(tk.mainWindow());
    // A panel whose top edge lies 20 pixels under MainWindow.
    const Rect workArea{0, 0, tk.screenSize().width, main.top + main.height + 20};
    tk.setWorkArea(workArea);
    Rect placed;
    lines.afterLine = [&] {
        if (placed.width == 0)
            placed = tk.geometry(player().controlWindow());
    };

    player().playScript(solutionScript(1));

    // Makes sure the case is a real one: a control window of 20 pixels or less would fit under the
    // main window and never have to move.
    ASSERT_GT(placed.height, 20);
    EXPECT_EQ(placed.left, main.left + (main.width - placed.width) / 2);
    // Moved up until its bottom edge meets the panel, which makes it overlap the main window. The
    // horizontal centring is not affected.
    EXPECT_EQ(placed.top + placed.height, workArea.height);
}

TEST(MyStepsHelpTest, ExplainsCtrlBAndInvitesWinningSteps)
{
    // The help needs a toolkit to show its box and nothing else, so no game is assembled for it.
    FakeToolkit tk;
    showMyStepsHelp(tk);

    ASSERT_EQ(tk.messageBoxCount(), 1u);
    const auto& box = tk.messageBoxes().front();
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    // Written out here and not taken from the texts, because comparing with myStepsHelpText alone
    // would accept any change to the instructions.
    const std::string howTo =
        "请先复制类似这样格式的文本到剪辑板：\r\n\r\n1,91\r\n91,11\r\n91,12\r\n91,13\r\n\r\n"
        "然后再到步骤编辑框中按下 Ctrl + B 组合键，就可以演示您自定义的走法了\r\n\r\nPS：";
    EXPECT_TRUE(box.text.starts_with(howTo));
    EXPECT_EQ(box.text, texts::myStepsHelpText());
    // The project page stands between the PS paragraph's lead and tail.
    const std::string lead(texts::kMyStepsPsLead);
    // Searching for the lead gives the point where the address must begin, directly after it. The
    // test fixes how the address starts and what follows it, and leaves the address itself open.
    const std::size_t page = box.text.find(lead);
    ASSERT_NE(page, std::string::npos);
    EXPECT_TRUE(box.text.substr(page + lead.size()).starts_with("http"));
    EXPECT_TRUE(box.text.ends_with(texts::kMyStepsPsTail));
}

}  // namespace
}  // namespace kalvenor
