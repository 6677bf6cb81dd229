// "提示" and "自动完成" in the game: what the player sees, and what happens
// when the window is used while the search runs on its worker thread.

#include "demo/solver_assist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "demo/builtin_solutions.h"
#include "demo/demo_texts.h"
#include "demo/step_script.h"
#include "demo/winning_line.h"
#include "engine/board.h"
#include "engine/engine_texts.h"
#include "rules/step_text.h"
#include "solver/legal_steps.h"
#include "support/caption_number.h"
#include "support/fake_toolkit.h"
#include "support/hard_position.h"
#include "ui/tile_effects.h"
#include "ui/ui_texts.h"

namespace kalvenor {
namespace {

using namespace std::chrono_literals;
using solver::Position;
using solver::Step;
using solver::Verdict;
using testing::FakeToolkit;

// ---------------------------------------------------------------- the line itself

// Tiles 30, 70 and 100 in one row, 97 cleared: only 30 with 70 (clearing
// tile 100), then the final pair 30 with 70, wins.
Position threeTileEndgame()
{
    std::array<int, solver::kCells> cells{};
    cells[0] = 30;
    cells[1] = 70;
    cells[2] = 100;
    return *Position::fromCells(cells, rules::kFreshHundredCooldown);
}

struct SelectedCase {
    const char* name;
    int selected;
    bool fromSelected;
    bool provedLost;
    Step firstStep;
};

class WinningLineTest : public ::testing::TestWithParam<SelectedCase> {};

TEST_P(WinningLineTest, StartsFromTheSelectedTileWhenALineFromItExists)
{
    const SelectedCase& c = GetParam();
    const WinningLine line = findWinningLine({threeTileEndgame(), c.selected, 2000ms, {}}, nullptr);
    ASSERT_EQ(line.verdict, Verdict::Win);
    ASSERT_FALSE(line.steps.empty());
    EXPECT_EQ(line.fromSelected, c.fromSelected);
    EXPECT_EQ(line.selectedProvedLost, c.provedLost);
    EXPECT_EQ(line.steps.front(), c.firstStep);
    Position position = threeTileEndgame();
    for (const Step step : line.steps) {
        ASSERT_TRUE(position.legal(step));
        position.play(step);
    }
    EXPECT_TRUE(position.won());
}

INSTANTIATE_TEST_SUITE_P(
    Selections,
    WinningLineTest,
    ::testing::Values(SelectedCase{"None", 0, false, false, Step{30, 70}},
                      SelectedCase{"SeventyClickedFirst", 70, true, false, Step{70, 30}},
                      SelectedCase{"ThirtyClickedFirst", 30, true, false, Step{30, 70}},
                      // 100 with 30 or 70 clears that tile: no win starts there.
                      SelectedCase{"HundredCannotStartAWin", 100, false, true, Step{30, 70}}),
    [](const ::testing::TestParamInfo<SelectedCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- in the game

class SolverAssistTest : public ::testing::Test {
protected:
    SolverAssistTest()
    {
        tk.writeSetting(texts::kFirstRunMark, texts::kFirstRunDone);
        tk.onDeadRef = [](const char* operation, Ref) {
            ADD_FAILURE() << "dead ref touched by " << operation;
        };
        app.start();
    }

    Game& game() { return app.game(); }
    TileRef tile(int value) { return findTileByValue(game(), value); }
    void leftClick(int value)
    {
        const TileRef t = tile(value);
        ASSERT_FALSE(t.isNull()) << "no tile " << value;
        tk.dispatchFrom(t, [&] { app.tileLeftReleased(t); });
    }
    void rightClick(int value)
    {
        const TileRef t = tile(value);
        tk.dispatchFrom(t, [&] { app.tileRightReleased(t); });
    }
    void play(int first, int second)
    {
        leftClick(first);
        leftClick(second);
    }
    void playLines(std::string_view scriptGbk, std::size_t count)
    {
        const std::vector<StepLine> lines = readStepScript(scriptGbk);
        ASSERT_LE(count, lines.size());
        for (std::size_t i = 0; i < count; ++i)
            play(lines[i].first, lines[i].second);
    }
    void pickFromMenu(MenuId item)
    {
        tk.queueMenuPick(item);
        app.windowRightReleased();
    }
    // The hints shown so far, as the title showed them.
    std::vector<std::string> hintTitles() const
    {
        std::vector<std::string> hints;
        for (const std::string& title : tk.titles())
            if (title.starts_with(texts::kHintLead))
                hints.push_back(title);
        return hints;
    }
    // The step of the last hint: the two values in the title.
    Step lastHint() const
    {
        const std::vector<std::string> hints = hintTitles();
        if (hints.empty()) {
            ADD_FAILURE() << "no hint shown";
            return {};
        }
        const std::string& title = hints.back();
        const std::size_t firstAt = texts::kHintLead.size();
        const std::size_t join = title.find(texts::kHintJoin, firstAt);
        const int first = std::stoi(title.substr(firstAt, join - firstAt));
        const int second = std::stoi(title.substr(join + texts::kHintJoin.size()));
        return Step{static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
    }
    bool lookedHinted(TileRef t) const
    {
        return tk.stops(t) == GradientStops{kHintGreen, kWhite, kHintGreen};
    }

    FakeToolkit tk;
    Application app{tk};
};

TEST_F(SolverAssistTest, HintLightsUpALegalStepAndPlaysNothing)
{
    app.assist().setTimeLimit(60s);
    std::vector<int> lit;
    // The search leaves the virtual clock alone; the hint's blink moves it.
    tk.postAt(tk.uptimeMs() + 100, [this, &lit] {
        for (const TileRef t : findTiles(game(), 1, kTileCount))
            if (lookedHinted(t))
                lit.push_back(tileNumber(game(), t));
    });
    pickFromMenu(MenuId::Hint);

    ASSERT_EQ(hintTitles().size(), 1u);
    const Step hinted = lastHint();
    EXPECT_TRUE(Position::fresh().legal(hinted));
    EXPECT_EQ(
        lit, (std::vector<int>{std::min(hinted.first, hinted.second), std::max(hinted.first, hinted.second)}))
        << "both tiles of the step lit up while the hint showed, and no other";
    EXPECT_EQ(game().stats.totalSteps, 0);
    EXPECT_EQ(findTiles(game(), 1, kTileCount).size(), 100u);
    for (const TileRef t : findTiles(game(), 1, kTileCount)) {
        EXPECT_EQ(tk.stops(t), kNormalStops) << "every tile has its own look back";
        EXPECT_EQ(tk.border(t), BorderStyle::ThinSunken);
    }
    EXPECT_EQ(tk.caption(tk.mainWindow()), texts::kProgramTitle);
    EXPECT_TRUE(game().stats.usedHint);
    EXPECT_EQ(tk.messageBoxCount(), 0u);
}

TEST_F(SolverAssistTest, HintStartsFromThePendingSelectionAndKeepsIt)
{
    app.assist().setTimeLimit(60s);
    leftClick(5);
    pickFromMenu(MenuId::Hint);
    const Step hinted = lastHint();
    EXPECT_EQ(hinted.first, 5) << hintTitles().back();
    EXPECT_TRUE(Position::fresh().legal(hinted));
    EXPECT_TRUE(game().engine.firstSelected);
    EXPECT_EQ(game().engine.selectedTile, tile(5));
    EXPECT_EQ(tk.stops(tile(5)), (GradientStops{kBlue, kWhite, kBlue})) << "still selected";
    // The partner completes the pair as usual.
    leftClick(hinted.second);
    EXPECT_EQ(game().stats.totalSteps, 1);
    EXPECT_EQ(game().stats.clearedTiles, 1);
}

TEST_F(SolverAssistTest, SelectionThatCannotStartAWinIsToldAndAnotherStepShown)
{
    // Tiles 30, 70 and 100 are left in their column, 97 cleared.
    for (const TileRef t : findTiles(game(), 1, kTileCount)) {
        const int value = tileNumber(game(), t);
        if (value != 30 && value != 70 && value != 100)
            destroyTile(game(), t);
    }
    game().stats.clearedTiles = 97;

    leftClick(100);  // 100 with 30 or 70 clears that tile: no win follows
    pickFromMenu(MenuId::Hint);
    ASSERT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.lastMessage(), texts::kSelectedCannotWin);
    EXPECT_EQ(hintTitles(), std::vector<std::string>{"提示：30 与 70 对调"});
    EXPECT_EQ(game().engine.selectedTile, tile(100)) << "the selection stays the player's";

    rightClick(100);  // lets it go
    leftClick(70);
    pickFromMenu(MenuId::Hint);
    EXPECT_EQ(tk.messageBoxCount(), 1u) << "the line starts from 70: nothing to tell";
    EXPECT_EQ(hintTitles().back(), "提示：70 与 30 对调");
}

// Following hints from k steps into each recorded game wins it, and the
// settlement says that hints were used, after its own exact text.
struct PrefixCase {
    int solution;
    std::size_t prefix;
};

class FollowHintsTest : public SolverAssistTest, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(FollowHintsTest, WinsTheGame)
{
    const PrefixCase& c = GetParam();
    // Slow builds (the sanitizers) must not turn a win into "not found in time".
    app.assist().setTimeLimit(60s);
    playLines(solutionScript(c.solution), c.prefix);
    ASSERT_EQ(game().stats.totalSteps, static_cast<int>(c.prefix));
    std::string report;
    tk.onMessageBox = [&report](const std::string& text, MessageButtons) {
        report = text;
        return MessageAnswer::Ok;
    };
    for (int step = 0; step < 120 && game().settlementCount == 0; ++step) {
        const std::size_t before = hintTitles().size();
        pickFromMenu(MenuId::Hint);
        ASSERT_EQ(hintTitles().size(), before + 1) << "no hint; last message: " << report;
        const Step hinted = lastHint();
        play(hinted.first, hinted.second);
    }
    ASSERT_EQ(game().settlementCount, 1u);
    EXPECT_TRUE(report.find("您已消去全部方格，获得了最终的胜利！！！\r\n\r\n（本局使用了提示）") !=
                std::string::npos)
        << report;
    EXPECT_TRUE(report.ends_with(texts::kUsedHintNote));
    EXPECT_FALSE(game().stats.usedHint) << "the new game starts without";
}

INSTANTIATE_TEST_SUITE_P(Solutions,
                         FollowHintsTest,
                         ::testing::Values(PrefixCase{1, 90}, PrefixCase{2, 60}, PrefixCase{3, 20}));

class AutoCompleteTest : public SolverAssistTest, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(AutoCompleteTest, FinishesTheGameOnTheBoardAsADemonstration)
{
    const PrefixCase& c = GetParam();
    // Slow builds (the sanitizers) must not turn a win into "not found in time".
    app.assist().setTimeLimit(60s);
    playLines(solutionScript(c.solution), c.prefix);
    const std::string logBefore = tk.stepText();
    std::string report;
    tk.onMessageBox = [&report](const std::string& text, MessageButtons) {
        report = text;
        return MessageAnswer::Ok;
    };
    bool controlWindowShown = false;
    // Looks once the demonstration plays (the search leaves the virtual clock alone).
    tk.postAt(tk.uptimeMs() + 1000, [this, &controlWindowShown] {
        controlWindowShown = app.player().active() && tk.exists(app.player().controlWindow());
    });
    pickFromMenu(MenuId::AutoComplete);

    ASSERT_EQ(game().settlementCount, 1u) << report;
    EXPECT_TRUE(controlWindowShown);
    EXPECT_FALSE(app.player().active());
    // One game: the settlement counts the recorded steps and the solver's.
    const std::string log = tk.stepText();
    const auto logged = std::count(log.begin(), log.end(), '\n');
    EXPECT_TRUE(log.starts_with(logBefore)) << "the board was not rebuilt first";
    EXPECT_TRUE(report.starts_with("总共走了 " + std::to_string(logged) + " 步")) << report;
    EXPECT_TRUE(
        report.find("\r\n\r\n您已消去全部方格，获得了最终的胜利！！！\r\n\r\n（本局使用了自动完成）") !=
        std::string::npos)
        << report;
}

INSTANTIATE_TEST_SUITE_P(
    Solutions,
    AutoCompleteTest,
    ::testing::Values(PrefixCase{1, 0}, PrefixCase{1, 50}, PrefixCase{2, 80}, PrefixCase{3, 30}));

TEST_F(SolverAssistTest, AutoCompleteStoppedLeavesTheGameToThePlayer)
{
    app.assist().setTimeLimit(60s);
    playLines(solutionScript(3), 10);
    // Stop as soon as the demonstration has played its first step.
    tk.postAt(tk.uptimeMs() + 500, [this] { app.buttonClicked(ButtonId::Stop); });
    pickFromMenu(MenuId::AutoComplete);
    EXPECT_EQ(game().settlementCount, 0u) << "no settlement: the game goes on";
    EXPECT_FALSE(app.player().active());
    EXPECT_GT(game().stats.clearedTiles, 10);
    EXPECT_LT(game().stats.clearedTiles, 100);
    EXPECT_TRUE(game().stats.usedAutoComplete);
    // The player takes over: a hint from here still finds a line.
    pickFromMenu(MenuId::Hint);
    EXPECT_EQ(hintTitles().size(), 1u);
}

// ---------------------------------------------------------------- answers without a hint

TEST_F(SolverAssistTest, PositionThatCannotBeWonSaysSo)
{
    play(45, 55);  // 45 + 55 clears tile 100: no final pair can follow
    ASSERT_TRUE(tile(100).isNull());
    pickFromMenu(MenuId::Hint);
    ASSERT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.lastMessage(), texts::kNoWinLeft);
    EXPECT_TRUE(hintTitles().empty());
    EXPECT_FALSE(game().stats.usedHint);

    pickFromMenu(MenuId::AutoComplete);
    ASSERT_EQ(tk.messageBoxCount(), 2u);
    EXPECT_EQ(tk.lastMessage(), texts::kNoWinLeft);
    EXPECT_FALSE(app.player().active());
    EXPECT_EQ(game().stats.totalSteps, 1);
}

TEST_F(SolverAssistTest, NoLineFoundInTimeSaysSo)
{
    app.assist().setTimeLimit(1ms);
    pickFromMenu(MenuId::Hint);
    ASSERT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.lastMessage(), texts::kNoLineInTime);
    EXPECT_TRUE(hintTitles().empty());
    EXPECT_EQ(tk.caption(tk.mainWindow()), texts::kProgramTitle) << "the searching title went";
}

TEST_F(SolverAssistTest, RefusedDuringADemonstrationAndDuringAMove)
{
    tk.post([this] { pickFromMenu(MenuId::Hint); });
    tk.post([this] { pickFromMenu(MenuId::AutoComplete); });
    tk.post([this] { app.buttonClicked(ButtonId::Stop); });
    pickFromMenu(solutionMenuItem(3));
    std::vector<std::string> texts;
    for (const auto& box : tk.messageBoxes())
        texts.push_back(box.text);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], texts::kHintDuringDemo);
    EXPECT_EQ(texts[1], texts::kDemoAlreadyRunning);
    EXPECT_EQ(app.assist().searchesStarted(), 0);

    // From the window's surface inside a move's own effects.
    std::size_t boxes = tk.messageBoxCount();
    tk.postAt(tk.uptimeMs() + 100, [this] { pickFromMenu(MenuId::Hint); });
    play(1, 91);
    ASSERT_EQ(tk.messageBoxCount(), boxes + 1);
    EXPECT_EQ(tk.lastMessage(), texts::kMoveUnderWay);
    EXPECT_EQ(app.assist().searchesStarted(), 0);
}

// ---------------------------------------------------------------- events inside the search's wait

class SearchInterruptedTest : public SolverAssistTest {
protected:
    void SetUp() override
    {
        for (const Step step : testing::stepsToAHardPosition())
            play(step.first, step.second);
        ASSERT_GT(game().stats.clearedTiles, 0);
        app.assist().setTimeLimit(60s);
    }

    // Asks for `item` with `events` injected into the first slice of the
    // search's wait; true when the command returned well before its limit.
    bool askWith(MenuId item, std::function<void()> events)
    {
        bool searchingInside = false;
        tk.post([this, &searchingInside, events = std::move(events)] {
            searchingInside = app.assist().searching();
            events();
        });
        const auto began = std::chrono::steady_clock::now();
        pickFromMenu(item);
        const auto took = std::chrono::steady_clock::now() - began;
        EXPECT_TRUE(searchingInside) << "the events came while the search ran";
        EXPECT_FALSE(app.assist().searching());
        return took < 10s;
    }
};

TEST_F(SearchInterruptedTest, NewGameCancelsTheSearch)
{
    tk.queueAnswer(MessageAnswer::Ok);  // the new-game question
    EXPECT_TRUE(askWith(MenuId::Hint, [this] { pickFromMenu(MenuId::NewGame); }));
    EXPECT_TRUE(hintTitles().empty());
    EXPECT_EQ(tk.messageBoxCount(), 1u) << "only the question: the hint says nothing";
    EXPECT_EQ(game().stats.clearedTiles, 0);
    EXPECT_EQ(findTiles(game(), 1, kTileCount).size(), 100u);
    EXPECT_EQ(tk.caption(tk.mainWindow()), texts::kProgramTitle);
}

TEST_F(SearchInterruptedTest, SettlementCancelsTheSearchBeforeItsMessage)
{
    bool searchStoppedAtMessage = false;
    tk.onMessageBox = [this, &searchStoppedAtMessage](const std::string&, MessageButtons) {
        // The wait that runs the settlement has not looked yet: the settlement
        // itself has told the worker to stop.
        searchStoppedAtMessage = app.assist().searching() && app.assist().searchCancelled();
        return MessageAnswer::Ok;
    };
    EXPECT_TRUE(askWith(MenuId::AutoComplete, [this] { pickFromMenu(MenuId::Settle); }));
    EXPECT_TRUE(searchStoppedAtMessage);
    ASSERT_EQ(game().settlementCount, 1u);
    EXPECT_FALSE(app.player().active()) << "no demonstration followed";
    EXPECT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.lastMessage().find("（本局"), std::string::npos) << "a game played alone";
}

TEST_F(SearchInterruptedTest, ExitEndsTheSearch)
{
    EXPECT_TRUE(askWith(MenuId::Hint, [this] { pickFromMenu(MenuId::Exit); }));
    EXPECT_TRUE(tk.quitRequested());
    EXPECT_EQ(tk.messageBoxCount(), 0u);
}

TEST_F(SearchInterruptedTest, MoveMadeMeanwhileDropsTheAnswer)
{
    const std::optional<Position> here = game().position;
    ASSERT_TRUE(here);
    solver::StepList steps;
    solver::legalSteps(*here, steps);
    ASSERT_FALSE(steps.clearing.empty());
    const Step next = steps.clearing.front();
    const int stepsBefore = game().stats.totalSteps;
    EXPECT_TRUE(askWith(MenuId::Hint, [this, next] { play(next.first, next.second); }));
    EXPECT_EQ(game().stats.totalSteps, stepsBefore + 1);
    EXPECT_TRUE(hintTitles().empty()) << "the answer was for the board before the move";
    EXPECT_EQ(tk.messageBoxCount(), 0u);
}

TEST_F(SearchInterruptedTest, SecondRequestWhileSearchingIsDropped)
{
    app.assist().setTimeLimit(300ms);
    askWith(MenuId::Hint, [this] {
        pickFromMenu(MenuId::Hint);
        pickFromMenu(MenuId::AutoComplete);
    });
    EXPECT_EQ(app.assist().searchesStarted(), 1);
    // One answer: a hint or the message that none was found in time.
    EXPECT_EQ(hintTitles().size() + tk.messageBoxCount(), 1u);
    EXPECT_FALSE(app.player().active());
}

// ---------------------------------------------------------------- the kept line

class KeptLineTest : public SolverAssistTest {
protected:
    KeptLineTest() { app.assist().setTimeLimit(60s); }

    // How often the title said that a search runs.
    long searchingTitles() const
    {
        return std::count(tk.titles().begin(), tk.titles().end(), std::string(texts::kSearchingTitle));
    }
    // Asks for a hint; true when it answered with a hint and without a search.
    bool hintAtOnce()
    {
        const int searches = app.assist().searchesStarted();
        const long searching = searchingTitles();
        const std::size_t hints = hintTitles().size();
        pickFromMenu(MenuId::Hint);
        EXPECT_EQ(hintTitles().size(), hints + 1) << "a hint was shown";
        return app.assist().searchesStarted() == searches && searchingTitles() == searching;
    }
};

TEST_F(KeptLineTest, FollowingTheLineAnswersEveryHintAndTheFinishWithoutASearch)
{
    playLines(solutionScript(1), 50);
    pickFromMenu(MenuId::Hint);
    ASSERT_EQ(app.assist().searchesStarted(), 1);
    ASSERT_EQ(searchingTitles(), 1);
    for (int step = 0; step < 8; ++step) {
        const Step hinted = lastHint();
        play(hinted.first, hinted.second);
        EXPECT_TRUE(hintAtOnce()) << "after following hint " << step;
    }
    // Halfway through the next step the selection is the line's own.
    const Step next = lastHint();
    leftClick(next.second);
    EXPECT_TRUE(hintAtOnce());
    EXPECT_EQ(lastHint(), (Step{next.second, next.first})) << "the hint starts from the selection";
    rightClick(next.second);

    std::string report;
    tk.onMessageBox = [&report](const std::string& text, MessageButtons) {
        report = text;
        return MessageAnswer::Ok;
    };
    pickFromMenu(MenuId::AutoComplete);
    ASSERT_EQ(game().settlementCount, 1u) << report;
    EXPECT_TRUE(report.find("获得了最终的胜利") != std::string::npos) << report;
    EXPECT_EQ(app.assist().searchesStarted(), 1) << "the finish played the kept line";
    EXPECT_EQ(searchingTitles(), 1);
}

TEST_F(KeptLineTest, SelectionOffTheLineSearchesFromIt)
{
    pickFromMenu(MenuId::Hint);
    const Step hinted = lastHint();
    // A tile of the fresh board's first row that the line's next step does not name.
    int other = 1;
    while (other == hinted.first || other == hinted.second)
        ++other;
    leftClick(other);
    EXPECT_FALSE(hintAtOnce());
    EXPECT_EQ(app.assist().searchesStarted(), 2);
    EXPECT_EQ(lastHint().first, other) << hintTitles().back();
}

// A clearing step of the fresh board that leaves another board than `step`.
Step anotherClearingStep(Step step)
{
    solver::StepList steps;
    solver::legalSteps(Position::fresh(), steps);
    Position stepped = Position::fresh();
    stepped.play(step);
    for (const Step other : steps.clearing) {
        Position board = Position::fresh();
        board.play(other);
        if (!(board == stepped))
            return other;
    }
    ADD_FAILURE() << "no other clearing step";
    return step;
}

// What leaves the line, each after a first hint on the fresh board; all but
// the other step lead back to a fresh board the kept line would still fit
// if it were not dropped.
enum class Leaving { AnotherStep, NewGame, Settlement, ScriptFromTheClipboard };

class LeavingTheLineTest : public KeptLineTest, public ::testing::WithParamInterface<Leaving> {
protected:
    void leave(Step hinted)
    {
        switch (GetParam()) {
        case Leaving::AnotherStep: {
            const Step other = anotherClearingStep(hinted);
            play(other.first, other.second);
            break;
        }
        case Leaving::NewGame:
            tk.queueAnswer(MessageAnswer::Ok);
            pickFromMenu(MenuId::NewGame);
            break;
        case Leaving::Settlement:
            // A click and its cancel start the game, which may then be settled.
            leftClick(hinted.first);
            rightClick(hinted.first);
            pickFromMenu(MenuId::Settle);
            break;
        case Leaving::ScriptFromTheClipboard:
            // The script plays the hinted step itself; the game is settled after it.
            tk.setClipboardGbk(stepLine(hinted) + "\r\n");
            app.stepBoxKeyDown(KeyCombination::CtrlB);
            break;
        }
    }
};

TEST_P(LeavingTheLineTest, HintAfterItSearchesAgain)
{
    pickFromMenu(MenuId::Hint);
    ASSERT_EQ(app.assist().searchesStarted(), 1);
    leave(lastHint());
    ASSERT_FALSE(app.player().active());

    pickFromMenu(MenuId::Hint);
    EXPECT_EQ(app.assist().searchesStarted(), 2);
    EXPECT_EQ(searchingTitles(), 2);
    EXPECT_TRUE(game().position.legal(lastHint()));
}

std::string leavingName(const ::testing::TestParamInfo<Leaving>& info)
{
    constexpr std::array<const char*, 4> kNames{
        "AnotherStep", "NewGame", "Settlement", "ScriptFromTheClipboard"};
    return kNames[static_cast<std::size_t>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Leaving,
                         LeavingTheLineTest,
                         ::testing::Values(Leaving::AnotherStep,
                                           Leaving::NewGame,
                                           Leaving::Settlement,
                                           Leaving::ScriptFromTheClipboard),
                         leavingName);

// ---------------------------------------------------------------- tile 100 at rest

TEST_F(SolverAssistTest, RestingHundredShowsADimmedCaptionUntilItTakesClicksAgain)
{
    EXPECT_EQ(tk.captionColour(tile(100)), kCaptionColour);
    play(100, 90);  // 90 + 100 clears 90; 100 rests
    ASSERT_TRUE(tile(90).isNull());
    EXPECT_FALSE(tk.enabled(tile(100)));
    EXPECT_EQ(tk.captionColour(tile(100)), kRestingCaptionColour);

    const std::vector<std::pair<int, int>> clearings{{1, 2}, {4, 5}, {11, 12}};
    for (std::size_t i = 0; i < clearings.size(); ++i) {
        EXPECT_EQ(tk.captionColour(tile(100)), kRestingCaptionColour) << "before clearing " << i;
        play(clearings[i].first, clearings[i].second);
    }
    EXPECT_TRUE(tk.enabled(tile(100)));
    EXPECT_EQ(tk.captionColour(tile(100)), kCaptionColour);
    // It rests again; the board of a new game has a fresh tile 100.
    play(100, 80);
    EXPECT_EQ(tk.captionColour(tile(100)), kRestingCaptionColour);
    tk.queueAnswer(MessageAnswer::Ok);
    pickFromMenu(MenuId::NewGame);
    EXPECT_EQ(tk.captionColour(tile(100)), kCaptionColour);
    EXPECT_TRUE(tk.enabled(tile(100)));
}

}  // namespace
}  // namespace kalvenor
