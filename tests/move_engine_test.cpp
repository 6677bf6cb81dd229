/*
 * Checks how clicks on tiles become moves: selecting, refusing, swapping, clearing, the rest of
 * tile 100, the final pair, demonstrations, and moves interrupted while they wait. EngineRig
 * supplies the game, a fake toolkit with virtual time and recording hooks, so a test clicks by
 * tile value and then reads the outcome, the statistics, the titles and the ordered list of
 * effects. A move usually takes two clicks, the first selecting and the second resolving, and
 * firstSelected and busy carry the state between them. The later tests post callbacks that run
 * inside a move's waits, where a new game, a settlement or a closed window can overtake it.
 */
#include "engine/move_engine.h"

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/engine_texts.h"
#include "engine/settlement.h"
#include "support/board_setup.h"
#include "support/board_snapshot.h"
#include "support/recording_hooks.h"
#include "ui/menu_items.h"
#include "ui/tile_effects.h"
#include "ui/ui_texts.h"

namespace kalvenor {
namespace {

using Kind = ClickOutcome::Kind;
using testing::EngineRig;
using testing::RecordingHooks;
using testing::TileState;
using Calls = std::vector<std::string>;

// The hooks log a flash as the tile values, then its text; the final pair flashes both of its
// tiles, here 10 and 90.
const std::string kFinaleFlash = "flash:10,90:" + std::string(texts::kFinale);

// ---- Values of a move --------------------------------------------------------

struct SumCase {
    int first;
    int second;
    int result;
};

class ResultValueTest : public ::testing::TestWithParam<SumCase> {};

// A sum up to 100 stands and a larger one loses 100, so 37 + 63 stays 100 while 91 + 11 = 102
// gives 2. With 100 in the pair the result is the other tile's own value. Both orders are tried
// because the result must not depend on which tile was clicked first.
TEST_P(ResultValueTest, SumLessOneHundredPastOneHundred)
{
    EXPECT_EQ(rules::stepResult(GetParam().first, GetParam().second), GetParam().result);
    EXPECT_EQ(rules::stepResult(GetParam().second, GetParam().first), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Sums,
                         ResultValueTest,
                         ::testing::Values(SumCase{1, 91, 92},
                                           SumCase{91, 11, 2},
                                           SumCase{37, 63, 100},
                                           SumCase{5, 100, 5},
                                           SumCase{99, 100, 99},
                                           SumCase{1, 2, 3},
                                           SumCase{50, 51, 1},
                                           SumCase{1, 99, 100},
                                           SumCase{49, 51, 100}));

struct EquationCase {
    const char* first;
    const char* second;
    const char* text;
};

class EquationTextTest : public ::testing::TestWithParam<EquationCase> {};

// The captions go in as they are, with their leading zero, while the sum is written without one:
// "01 + 02 = 3". The remainder in brackets appears for sums past 100, so exactly 100 has none.
TEST_P(EquationTextTest, CaptionsAndTheSum)
{
    EXPECT_EQ(equationText(GetParam().first, GetParam().second), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Equations,
                         EquationTextTest,
                         ::testing::Values(EquationCase{"01", "91", "01 + 91 = 92"},
                                           EquationCase{"91", "11", "91 + 11 = 102(2)"},
                                           EquationCase{"37", "63", "37 + 63 = 100"},
                                           EquationCase{"100", "05", "100 + 05 = 105(5)"},
                                           EquationCase{"05", "100", "05 + 100 = 105(5)"},
                                           EquationCase{"100", "99", "100 + 99 = 199(99)"},
                                           EquationCase{"50", "51", "50 + 51 = 101(1)"},
                                           EquationCase{"01", "02", "01 + 02 = 3"}));

// ---- The selection states ----------------------------------------------------

struct StateRow {
    const char* name;
    // May be empty, for a row that starts from an untouched board.
    std::function<void(EngineRig&)> setup;
    // A left click gives its outcome; a right click gives none.
    std::function<std::optional<ClickOutcome>(EngineRig&)> event;
    std::optional<Kind> outcome;
    bool firstSelectedAfter;
    // The full list in order, so an effect that is missing, extra or out of place fails the row.
    Calls calls;
};

// Inherits the rig as well, so that a row's functions can be handed the test itself as their
// EngineRig.
class StateTableTest : public ::testing::TestWithParam<StateRow>, protected EngineRig {};

TEST_P(StateTableTest, Row)
{
    const StateRow& row = GetParam();
    if (row.setup)
        row.setup(*this);
    // Drops what the set-up clicks recorded; the row lists the calls of its own event.
    hooks.clearCalls();
    const std::optional<ClickOutcome> outcome = row.event(*this);
    // Has to end the test on a mismatch, since the comparison below dereferences both optionals.
    ASSERT_EQ(outcome.has_value(), row.outcome.has_value());
    if (outcome) {
        EXPECT_EQ(outcome->kind, *row.outcome);
    }
    EXPECT_EQ(game.engine.firstSelected, row.firstSelectedAfter);
    EXPECT_EQ(hooks.calls(), row.calls);
}

std::optional<ClickOutcome> leftOn(EngineRig& rig, int value)
{
    return rig.click(value);
}

std::optional<ClickOutcome> rightOn(EngineRig& rig, int value)
{
    rig.rightClick(value);
    return std::nullopt;
}

void select1(EngineRig& rig)
{
    rig.click(1);
}

// Leaves 10 selected with 98 tiles counted as cleared, so a click on 90 is the second half of the
// final pair. Both the board and the count are set because the engine goes by the count.
void lastTwoStanding(EngineRig& rig)
{
    rig.keepOnly({10, 90});
    rig.game.stats.clearedTiles = 98;
    rig.click(10);
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    StateTableTest,
    ::testing::Values(
        StateRow{"BusyLeftClick",
                 [](EngineRig& rig) {
                     // The selection comes first: with busy already set this click would be
                     // dropped and there would be nothing to keep selected.
                     select1(rig);
                     rig.game.engine.busy = true;
                 },
                 [](EngineRig& rig) { return leftOn(rig, 91); },
                 Kind::Dropped,
                 true,
                 {}},
        StateRow{"BusyRightClick",
                 [](EngineRig& rig) {
                     select1(rig);
                     rig.game.engine.busy = true;
                 },
                 [](EngineRig& rig) { return rightOn(rig, 1); },
                 std::nullopt,
                 true,
                 {}},
        StateRow{"IdleLeftClickSelects",
                 nullptr,
                 [](EngineRig& rig) { return leftOn(rig, 1); },
                 Kind::Selected,
                 true,
                 {"effect:Click", "look:1:selected"}},
        StateRow{"SelectedTileAgain",
                 select1,
                 [](EngineRig& rig) { return leftOn(rig, 1); },
                 Kind::SameTile,
                 true,
                 {"effect:Click"}},
        StateRow{"NotOnOneLine",
                 select1,
                 [](EngineRig& rig) { return leftOn(rig, 99); },
                 Kind::Refused,
                 false,
                 {"effect:Click", "look:99:selected", "effect:Refuse", "look:1:normal", "look:99:normal"}},
        StateRow{"ResultClearedBefore",
                 [](EngineRig& rig) {
                     // 1 + 91 gives 92, so removing that tile first leaves a legal move with
                     // nothing to clear: the swap runs, but there is no flash and no clearing
                     // sound.
                     destroyTile(rig.game, rig.tile(92));
                     select1(rig);
                 },
                 [](EngineRig& rig) { return leftOn(rig, 91); },
                 Kind::SwapOnly,
                 false,
                 {"effect:Click", "look:91:selected", "blink", "effect:Swap", "animate"}},
        StateRow{"TargetFound",
                 select1,
                 [](EngineRig& rig) { return leftOn(rig, 91); },
                 Kind::Cleared,
                 false,
                 {"effect:Click",
                  "look:91:selected",
                  "blink",
                  "effect:Swap",
                  "animate",
                  "flash:92:01 + 91 = 92",
                  "effect:Clear"}},
        StateRow{"FinalPair",
                 lastTwoStanding,
                 [](EngineRig& rig) { return leftOn(rig, 90); },
                 Kind::Final,
                 false,
                 {"effect:Click",
                  "look:90:selected",
                  "blink",
                  "effect:Swap",
                  "animate",
                  "effect:Finale",
                  kFinaleFlash,
                  "setup"}},
        StateRow{"RightClickOnSelectedCancels",
                 select1,
                 [](EngineRig& rig) { return rightOn(rig, 1); },
                 std::nullopt,
                 false,
                 {"effect:Cancel", "look:1:normal"}},
        StateRow{"IdleRightClickOpensPopup",
                 nullptr,
                 [](EngineRig& rig) { return rightOn(rig, 5); },
                 std::nullopt,
                 false,
                 {"popup"}},
        StateRow{"SelectedRightClickElsewhereOpensPopup",
                 select1,
                 [](EngineRig& rig) { return rightOn(rig, 5); },
                 std::nullopt,
                 true,
                 {"popup"}}),
    [](const ::testing::TestParamInfo<StateRow>& info) { return std::string(info.param.name); });

class MoveEngineTest : public ::testing::Test, protected EngineRig {
protected:
    // Titles pile up over the whole test, so a caller notes the count before the click it studies
    // and gets back a copy of what followed.
    Calls titlesSince(std::size_t from) const
    {
        return Calls(tk.titles().begin() + static_cast<std::ptrdiff_t>(from), tk.titles().end());
    }

    // Both the border and the gradient are checked, because selecting a tile changes both and each
    // has to be restored.
    void expectNormalLook(int value)
    {
        EXPECT_EQ(tk.border(tile(value)), BorderStyle::ThinSunken) << value;
        EXPECT_EQ(tk.stops(tile(value)), (GradientStops{{255, 255, 0}, {255, 255, 255}, {255, 255, 0}}))
            << value;
    }
};

// ---- Busy, the clock and the first click -----------------------------------------

TEST_F(MoveEngineTest, ClickWhileBusyChangesNothing)
{
    // Text put in beforehand shows that a dropped click doesn't empty the step box, as the first
    // accepted click of a game would.
    tk.setStepText("old steps\r\n");
    game.engine.busy = true;
    EXPECT_EQ(click(1).kind, Kind::Dropped);
    rightClick(1);
    EXPECT_TRUE(hooks.calls().empty());
    EXPECT_TRUE(tk.sounds().empty());
    EXPECT_EQ(game.stats.startTick, 0);
    EXPECT_EQ(tk.stepText(), "old steps\r\n");
    EXPECT_TRUE(tk.menuDisabled(MenuId::Settle));
    EXPECT_FALSE(game.engine.firstSelected);
    EXPECT_TRUE(game.engine.busy);
}

TEST_F(MoveEngineTest, FirstClickStartsTheGameEvenIfItOnlySelects)
{
    // Stands for the steps of the previous game, which stay in the box until the first click of
    // the next one.
    tk.setStepText("01,91\r\n");
    const std::int64_t now = tk.uptimeMs();
    EXPECT_EQ(click(3).kind, Kind::Selected);
    EXPECT_EQ(game.stats.startTick, now);
    EXPECT_EQ(tk.stepText(), "");
    // Settling is possible once the clock runs, even though no move has been made yet.
    EXPECT_FALSE(tk.menuDisabled(MenuId::Settle));
    EXPECT_EQ(game.engine.selectedTile, tile(3));
    EXPECT_EQ(game.engine.clickedTile, tile(3));
    EXPECT_EQ(tk.border(tile(3)), BorderStyle::Sunken);
    EXPECT_EQ(tk.stops(tile(3)), (GradientStops{{0, 0, 255}, {255, 255, 255}, {0, 0, 255}}));
}

TEST_F(MoveEngineTest, LaterClicksLeaveTheClockAndTheStepBox)
{
    click(1);
    const std::int64_t started = game.stats.startTick;
    // Moves the virtual clock on, so a start time taken again by the second click would differ
    // from the first.
    tk.sleepMs(5000);
    tk.setStepText("kept\r\n");
    click(2);  // same row: 1 + 2 clears tile 3
    EXPECT_EQ(game.stats.startTick, started);
    EXPECT_EQ(tk.stepText(), "kept\r\n01,02\r\n");
}

TEST_F(MoveEngineTest, ClockStartNeverStoresZero)
{
    // A startTick of 0 means that no game is running. At an uptime of exactly 0 the engine has to
    // store some other value, or the next click would start the game a second time.
    tk.setNow(0);
    click(1);
    EXPECT_NE(game.stats.startTick, 0);
    EXPECT_FALSE(tk.menuDisabled(MenuId::Settle));
}

// ---- Refused, swapped, cleared -------------------------------------------------

TEST_F(MoveEngineTest, FreshPairOneAndNinetyNineIsRefused)
{
    click(1);
    const std::size_t titles = tk.titles().size();
    EXPECT_EQ(click(99).kind, Kind::Refused);
    EXPECT_EQ(titlesSince(titles), Calls{std::string(texts::kRefused)});
    EXPECT_EQ(game.stats.totalSteps, 0);
    EXPECT_EQ(tk.stepText(), "");
    EXPECT_EQ(place(1), (Point{0, 0}));
    // Ten tiles of 50 pixels make a row, so tile 99 has index 98: row 9, column 8, or (400, 450).
    // Tile 1 at (0, 0) shares no line with it, and the refused pair stays where it was.
    EXPECT_EQ(place(99), (Point{400, 450}));
    expectNormalLook(1);
    expectNormalLook(99);
    // This flag, not selectedTile, says whether a selection is pending; the reference may go on
    // naming the first tile of the last pair.
    EXPECT_FALSE(game.engine.firstSelected);
    EXPECT_FALSE(game.engine.busy);
    EXPECT_EQ(game.engine.selectedTile, tile(1)) << "the first tile stays named, unselected";
}

TEST_F(MoveEngineTest, OneWithNinetyOneClearsNinetyTwo)
{
    const TileRef one = tile(1);
    const TileRef ninetyOne = tile(91);
    click(1);
    const std::size_t titles = tk.titles().size();
    const ClickOutcome outcome = click(91);

    EXPECT_EQ(outcome.kind, Kind::Cleared);
    EXPECT_EQ(outcome.value, 92);
    EXPECT_EQ(tk.stepText(), "01,91\r\n");
    // The equation goes up twice in normal play before the program title returns; a demonstration
    // ends with the equation still showing.
    EXPECT_EQ(titlesSince(titles),
              (Calls{"01 + 91 = 92", "01 + 91 = 92", std::string(texts::kProgramTitle)}));
    EXPECT_TRUE(tile(92).isNull());
    EXPECT_EQ(tilesLeft(), 99);
    EXPECT_EQ(game.stats.totalSteps, 1);
    EXPECT_EQ(game.stats.clearedTiles, 1);
    EXPECT_EQ(game.stats.clearingSteps, 1);
    // The tiles have changed places: 91 has index 90, which is row 9, column 0, so tile 1 now
    // stands at (0, 450).
    EXPECT_EQ(tk.geometry(one), (Rect{0, 450, 50, 50}));
    EXPECT_EQ(tk.geometry(ninetyOne), (Rect{0, 0, 50, 50}));
    expectNormalLook(1);
    expectNormalLook(91);
    EXPECT_FALSE(game.engine.busy);
    EXPECT_FALSE(game.engine.firstSelected);
    EXPECT_EQ(game.engine.selectedTile, one);
    // A new board starts at 3 and each clearing without tile 100 in the pair adds one. The count
    // isn't capped at 3, where the rest ends.
    EXPECT_EQ(game.position.hundredCooldown(), 4);
}

TEST_F(MoveEngineTest, SumPastOneHundredClearsTheRemainder)
{
    click(91);
    const std::size_t titles = tk.titles().size();
    const ClickOutcome outcome = click(11);
    EXPECT_EQ(outcome.kind, Kind::Cleared);
    EXPECT_EQ(outcome.value, 2);
    // The title shows the full sum with the remainder in brackets, while the outcome carries the
    // remainder alone, the value of the tile that goes.
    EXPECT_EQ(titlesSince(titles).front(), "91 + 11 = 102(2)");
    EXPECT_EQ(hooks.calls().back(), "effect:Clear");
    EXPECT_EQ(hooks.count("flash:2:91 + 11 = 102(2)"), 1);
    EXPECT_TRUE(tile(2).isNull());
    EXPECT_EQ(tk.stepText(), "91,11\r\n");
}

TEST_F(MoveEngineTest, ResultAlreadyGoneStillSwapsAndLogs)
{
    destroyTile(game, tile(92));
    click(1);
    const ClickOutcome outcome = click(91);
    EXPECT_EQ(outcome.kind, Kind::SwapOnly);
    // The outcome still names the result although its tile is gone, and the title says so with a
    // suffix.
    EXPECT_EQ(outcome.value, 92);
    EXPECT_EQ(tk.titles().back(), "01 + 91 = 92" + std::string(texts::kTargetGone));
    EXPECT_EQ(tk.stepText(), "01,91\r\n");
    EXPECT_EQ(game.stats.totalSteps, 1);
    EXPECT_EQ(game.stats.clearedTiles, 0);
    // Without a clearing the step counts in totalSteps alone; clearedTiles, clearingSteps and the
    // cooldown keep their values.
    EXPECT_EQ(game.stats.clearingSteps, 0);
    EXPECT_EQ(game.position.hundredCooldown(), 3);
    EXPECT_EQ(place(1), (Point{0, 450}));
    EXPECT_EQ(place(91), (Point{0, 0}));
    expectNormalLook(1);
    expectNormalLook(91);
    EXPECT_FALSE(game.engine.busy);
    EXPECT_FALSE(game.engine.firstSelected);
    EXPECT_EQ(tilesLeft(), 99);
}

TEST_F(MoveEngineTest, SamePairTwiceIsAlwaysLegalAndCountedTwice)
{
    click(1);
    EXPECT_EQ(click(91).kind, Kind::Cleared);
    click(1);
    EXPECT_EQ(click(91).kind, Kind::SwapOnly);
    // The second swap undoes the first. Two tiles on one line still share it after changing
    // places, so repeating a pair is legal, but the second time 92 has already gone.
    EXPECT_EQ(place(1), (Point{0, 0}));
    EXPECT_EQ(place(91), (Point{0, 450}));
    EXPECT_EQ(tk.stepText(), "01,91\r\n01,91\r\n");
    EXPECT_EQ(game.stats.totalSteps, 2);
    EXPECT_EQ(game.stats.clearedTiles, 1);
}

TEST_F(MoveEngineTest, SumOfExactlyOneHundredClearsTileHundredEvenWhileDisabled)
{
    // Being disabled keeps tile 100 out of a pair; it doesn't protect the tile from being cleared
    // as the result of 10 + 90.
    setEnabled(game, tile(100), false);
    click(10);
    const ClickOutcome outcome = click(90);
    EXPECT_EQ(outcome.kind, Kind::Cleared);
    EXPECT_EQ(outcome.value, 100);
    EXPECT_TRUE(tile(100).isNull());
    EXPECT_EQ(game.stats.clearedTiles, 1);
    EXPECT_EQ(game.position.hundredCooldown(), 4) << "a clearing without tile 100 among the pair";
}

TEST_F(MoveEngineTest, ClearedHundredTileIsNotTouchedByTheRuleLater)
{
    const TileRef hundred = tile(100);
    game.engine.hundredTile = hundred;
    // Starts the rest by hand: named tile, count 0, tile disabled. The clearings 10 + 90, 1 + 91
    // and 2 + 12 then raise the count to 3, the point at which the rule would enable tile 100
    // again. By then the tile has been cleared, so the rule must check that it exists first.
    game.position.setHundredCooldown(0);
    setEnabled(game, hundred, false);
    click(10);
    EXPECT_EQ(click(90).kind, Kind::Cleared);  // clears tile 100
    click(1);
    click(91);
    click(2);
    EXPECT_EQ(click(12).kind, Kind::Cleared);
    EXPECT_EQ(game.position.hundredCooldown(), 3);
    // The reference keeps its old value after the tile is destroyed, so its being set is no proof
    // of a living tile.
    EXPECT_EQ(game.engine.hundredTile, hundred);
    EXPECT_FALSE(tileExists(game, hundred));
}

// ---- The hundred rule -----------------------------------------------------------

struct RuleStep {
    int first;
    int second;
    Kind kind;
    // The result of the sum, given even if its tile is already gone; a refused step has 0.
    int value;
    // A move with tile 100 sets the count to 0 and a clearing without it adds one; a swap without
    // a clearing and a refusal leave it alone. In the first case below this gives 0, 1, 1, 1, 2,
    // 3, 4, with the tile enabled again at 3.
    int cooldownAfter;
    bool hundredEnabledAfter;
};

struct RuleCase {
    const char* name;
    std::vector<RuleStep> steps;
};

class HundredRuleTest : public ::testing::TestWithParam<RuleCase>, protected EngineRig {};

TEST_P(HundredRuleTest, TileHundredRestsForThreeClearingsWithoutIt)
{
    // Tile 5 joins tile 100's row: it takes tile 95's cell.
    exchangePlaces(game, tile(5), tile(95));
    // The exchange above is needed because 5 and 100 share no line on a new board, and their pair
    // would be refused. The reference is taken once, as the tile itself stays the same while its
    // place changes.
    const TileRef hundred = tile(100);
    int number = 0;
    for (const RuleStep& step : GetParam().steps) {
        ++number;
        EXPECT_EQ(click(step.first).kind, Kind::Selected) << "step " << number;
        const ClickOutcome outcome = click(step.second);
        EXPECT_EQ(outcome.kind, step.kind) << "step " << number;
        EXPECT_EQ(outcome.value, step.value) << "step " << number;
        EXPECT_EQ(game.position.hundredCooldown(), step.cooldownAfter) << "step " << number;
        EXPECT_EQ(tk.enabled(hundred), step.hundredEnabledAfter) << "step " << number;
        // The window is told each time the rest starts or ends, so it shows it.
        ASSERT_FALSE(hooks.restingCalls().empty()) << "step " << number;
        // Looks at the latest notice, which may come from an earlier step, since steps that
        // neither start nor end the rest send none. "on" refers to the rest, so it goes with a
        // disabled tile.
        EXPECT_EQ(hooks.restingCalls().back(), step.hundredEnabledAfter ? "100:off" : "100:on")
            << "step " << number;
    }
    EXPECT_EQ(game.engine.hundredTile, hundred);
    // 5 + 100 = 105 gives 5, so the pair clears its own member, whichever of the two was clicked
    // first.
    EXPECT_TRUE(tile(5).isNull()) << "tile 5 itself was the result";
}

// After the set-up above: 1 + 91 = 92 (same column), 91 + 1 again finds 92
// gone, 2 and 99 share no line, 2 + 12 = 14, 3 + 13 = 16 and 4 + 24 = 28
// (columns).
INSTANTIATE_TEST_SUITE_P(Orders,
                         HundredRuleTest,
                         ::testing::Values(RuleCase{"FiveThenHundred",
                                                    {{5, 100, Kind::Cleared, 5, 0, false},
                                                     {1, 91, Kind::Cleared, 92, 1, false},
                                                     {91, 1, Kind::SwapOnly, 92, 1, false},
                                                     {2, 99, Kind::Refused, 0, 1, false},
                                                     {2, 12, Kind::Cleared, 14, 2, false},
                                                     {3, 13, Kind::Cleared, 16, 3, true},
                                                     {4, 24, Kind::Cleared, 28, 4, true}}},
                                           RuleCase{"HundredThenFive",
                                                    {{100, 5, Kind::Cleared, 5, 0, false},
                                                     {1, 91, Kind::Cleared, 92, 1, false},
                                                     {2, 12, Kind::Cleared, 14, 2, false},
                                                     {3, 13, Kind::Cleared, 16, 3, true}}}),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MoveEngineTest, HundredWithTheOtherOfTheLastTwoLeavesTileHundredAlone)
{
    // The two share the last column, and 50 + 100 = 150 gives 50, so the pair clears its own tile
    // 50. That brings the count to 99 without a final pair: tile 100 is left alone and resting,
    // and the game isn't settled by itself.
    keepOnly({50, 100});
    game.stats.clearedTiles = 98;
    click(50);
    const ClickOutcome outcome = click(100);
    EXPECT_EQ(outcome.kind, Kind::Cleared);
    EXPECT_EQ(outcome.value, 50);
    EXPECT_EQ(game.stats.clearedTiles, 99);
    EXPECT_EQ(tilesLeft(), 1);
    EXPECT_FALSE(tk.enabled(tile(100)));
    EXPECT_TRUE(settlements.reports.empty());
}

// ---- The final pair ---------------------------------------------------------------

TEST_F(MoveEngineTest, FinalPairSettlesWithTheVictoryLineAndAFreshBoard)
{
    keepOnly({10, 90});
    click(10);
    // Set just before the deciding click, so the report must show this move added: 97 + 1 steps,
    // 97 + 1 clearing steps, and 98 + 2 tiles because the final pair clears both of its own.
    game.stats.totalSteps = 97;
    game.stats.clearingSteps = 97;
    game.stats.clearedTiles = 98;
    const ClickOutcome outcome = click(90);

    EXPECT_EQ(outcome.kind, Kind::Final);
    ASSERT_EQ(settlements.reports.size(), 1u);
    const auto& report = settlements.reports[0];
    EXPECT_EQ(report.stats.totalSteps, 98);
    EXPECT_EQ(report.stats.clearingSteps, 98);
    EXPECT_EQ(report.stats.clearedTiles, 100);
    EXPECT_EQ(report.tilesLeft, 0);
    EXPECT_NE(report.message.find("您已消去全部方格，获得了最终的胜利！！！"), std::string::npos);
    EXPECT_EQ(tk.messageBoxes().back().buttons, MessageButtons::Ok);

    // By the time the click returns, the settlement has already built the next game's board and
    // zeroed the statistics.
    EXPECT_EQ(tilesLeft(), 100);
    EXPECT_EQ(game.stats.clearedTiles, 0);
    EXPECT_EQ(game.stats.startTick, 0);
    EXPECT_FALSE(game.engine.busy);
    EXPECT_FALSE(game.engine.firstSelected);
    // The steps of the finished game stay readable; the first click of the next game empties the
    // box.
    EXPECT_EQ(tk.stepText(), "10,90\r\n");
    EXPECT_EQ(hooks.count(kFinaleFlash), 1);
    EXPECT_EQ(hooks.count("effect:Clear"), 0);
}

TEST_F(MoveEngineTest, FinalPairIsDecidedByTheClearedCount)
{
    // The board is left full on purpose. With the count at 98 the pair is still final, and the
    // report gives 100 - 2 = 98 tiles left, so the count decides and not the tiles present.
    game.stats.clearedTiles = 98;
    click(10);
    EXPECT_EQ(click(90).kind, Kind::Final);
    ASSERT_EQ(settlements.reports.size(), 1u);
    EXPECT_EQ(settlements.reports[0].tilesLeft, 98);
    EXPECT_EQ(tilesLeft(), 100);
}

TEST_F(MoveEngineTest, SumOfOneHundredBeforeTheLastTwoIsAnOrdinaryClearing)
{
    // One short of the deciding 98, so 10 + 90 = 100 clears tile 100 in the usual way and brings
    // the count to 98.
    game.stats.clearedTiles = 97;
    click(10);
    const ClickOutcome outcome = click(90);
    EXPECT_EQ(outcome.kind, Kind::Cleared);
    EXPECT_EQ(outcome.value, 100);
    EXPECT_EQ(game.stats.clearedTiles, 98);
    EXPECT_TRUE(settlements.reports.empty());
}

// ---- Same tile, cancel, popup ----------------------------------------------------

TEST_F(MoveEngineTest, SameTileMessageKeepsTheSelection)
{
    click(1);
    EXPECT_EQ(click(1).kind, Kind::SameTile);
    ASSERT_EQ(tk.messageBoxCount(), 1u);
    EXPECT_EQ(tk.lastMessage(), texts::kSameTile);
    EXPECT_EQ(tk.messageBoxes()[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(game.engine.firstSelected);
    EXPECT_EQ(game.engine.selectedTile, tile(1));
    EXPECT_FALSE(game.engine.busy);
    // The kept selection is still usable: this single click completes the pair 1 and 91.
    EXPECT_EQ(click(91).kind, Kind::Cleared);
}

TEST_F(MoveEngineTest, RightClickOnTheSelectedTileCancels)
{
    click(1);
    hooks.clearCalls();
    rightClick(1);
    EXPECT_EQ(hooks.calls(), (Calls{"effect:Cancel", "look:1:normal"}));
    EXPECT_FALSE(game.engine.firstSelected);
    // Cancelling empties the reference too, unlike a refused or finished move, which leaves it
    // naming the first tile.
    EXPECT_TRUE(game.engine.selectedTile.isNull());
    expectNormalLook(1);
    // With the selection gone, this click has to start a new pair and not complete the old one.
    EXPECT_EQ(click(91).kind, Kind::Selected);
}

TEST_F(MoveEngineTest, RightClickOnTheLastPairsFirstTileOpensThePopup)
{
    click(1);
    click(91);
    hooks.clearCalls();
    rightClick(1);  // still selectedTile, but no longer selected
    EXPECT_EQ(hooks.calls(), Calls{"popup"});
    EXPECT_EQ(game.engine.selectedTile, tile(1));
}

// ---- Selections that outlive their tile ------------------------------------------

TEST_F(MoveEngineTest, SelectionLostInARebuildCountsAsNone)
{
    click(5);
    resetBoard(game);
    // A rebuild leaves the flag standing although the tile it refers to is gone. The engine
    // therefore has to check that the selected tile exists, or the next click would try to pair
    // with a destroyed one.
    EXPECT_TRUE(game.engine.firstSelected);
    hooks.clearCalls();
    EXPECT_EQ(click(7).kind, Kind::Selected);
    EXPECT_EQ(game.engine.selectedTile, tile(7));
    EXPECT_EQ(hooks.calls(), (Calls{"effect:Click", "look:7:selected"}));
    // The rebuild had reset the clock, so this click counts as the first of a new game.
    EXPECT_NE(game.stats.startTick, 0);
}

TEST_F(MoveEngineTest, RightClickWithASelectionLostInARebuildOpensThePopup)
{
    click(5);
    resetBoard(game);
    hooks.clearCalls();
    // The new tile 5 has the same value but isn't the tile that was selected, so this isn't a
    // cancel.
    rightClick(5);
    EXPECT_EQ(hooks.calls(), Calls{"popup"});
}

TEST_F(MoveEngineTest, ClearedTileAsSelectionCountsAsNone)
{
    // 5 + 100 clears tile 5, the first tile of the pair.
    exchangePlaces(game, tile(5), tile(95));
    click(5);
    click(100);
    game.engine.firstSelected = true;  // as if it were still pending
    EXPECT_EQ(click(20).kind, Kind::Selected);
    EXPECT_EQ(game.engine.selectedTile, tile(20));
}

// ---- Demonstrations ---------------------------------------------------------------

using DemoModeTest = MoveEngineTest;

TEST_F(DemoModeTest, ClearingWithoutClickSoundFlashOrClearSound)
{
    EXPECT_EQ(demoClick(1).kind, Kind::Selected);
    EXPECT_EQ(demoClick(91).kind, Kind::Cleared);
    // Selecting, blinking, the swap sound and the glide stay as in play; the click sound, the
    // flash and the clearing sound are left out.
    EXPECT_EQ(hooks.calls(),
              (Calls{"look:1:selected", "look:91:selected", "blink", "effect:Swap", "animate"}));
    EXPECT_EQ(tk.titles().back(), "01 + 91 = 92") << "the title keeps the equation";
    EXPECT_TRUE(tile(92).isNull());
    EXPECT_EQ(tk.stepText(), "01,91\r\n");
    EXPECT_NE(game.stats.startTick, 0);
    EXPECT_FALSE(tk.menuDisabled(MenuId::Settle));
}

TEST_F(DemoModeTest, FinalePlaysDirectAndStillFlashes)
{
    keepOnly({10, 90});
    game.stats.clearedTiles = 98;
    demoClick(10);
    EXPECT_EQ(demoClick(90).kind, Kind::Final);
    // In a demonstration the finale sound takes the direct route instead of the one for ordinary
    // effects, while the flash of the last pair is kept.
    EXPECT_EQ(hooks.count("direct:Finale"), 1);
    EXPECT_EQ(hooks.count("effect:Finale"), 0);
    EXPECT_EQ(hooks.count(kFinaleFlash), 1);
    EXPECT_EQ(settlements.reports.size(), 1u);
}

TEST_F(DemoModeTest, StepNamingOneTileTwiceLeavesItSelectedForTheNextStep)
{
    demoClick(5);
    EXPECT_EQ(demoClick(5).kind, Kind::SameTile);
    EXPECT_EQ(tk.lastMessage(), texts::kSameTile);
    EXPECT_TRUE(game.engine.firstSelected);
    // One repeated tile puts the steps out of phase: 5 is still pending, so 15 pairs with it, and
    // 5 + 15 = 20 clears tile 20.
    const ClickOutcome next = demoClick(15);  // the next step's first click completes the pair
    EXPECT_EQ(next.kind, Kind::Cleared);
    EXPECT_EQ(next.value, 20);
}

TEST_F(DemoModeTest, TheTileUnderTheMouseIsNeverConsulted)
{
    ClickOutcome outcome;
    // Makes tile 50 the source of the event while tile 1 is passed in; the engine has to follow
    // the argument.
    tk.dispatchFrom(tile(50), [&] { outcome = onDemonstrationClick(game, tile(1)); });
    EXPECT_EQ(outcome.kind, Kind::Selected);
    EXPECT_EQ(game.engine.selectedTile, tile(1));
}

TEST_F(DemoModeTest, ClickOnADesignatedTileThatIsGoneDoesNothing)
{
    demoClick(1);
    demoClick(91);  // clears 92
    const TileRef gone = tile(3);
    destroyTile(game, gone);
    hooks.clearCalls();
    // A recorded step can name a tile that has since been cleared, so the engine tests for it
    // before any effect and leaves the selection alone.
    EXPECT_EQ(onDemonstrationClick(game, gone).kind, Kind::Dropped);
    EXPECT_TRUE(hooks.calls().empty());
    EXPECT_FALSE(game.engine.firstSelected);
}

TEST_F(DemoModeTest, RightClicksBehaveAsInPlay)
{
    demoClick(1);
    hooks.clearCalls();
    // Tile 2 isn't selected, so this opens the popup and leaves tile 1 pending, which lets the
    // next right click cancel it.
    rightClick(2);
    rightClick(1);
    EXPECT_EQ(hooks.calls(), (Calls{"popup", "effect:Cancel", "look:1:normal"}));
}

// ---- Re-entrancy: what runs during a move's waits ----------------------------------

// Virtual time after the second click at which each effect is waiting.
constexpr std::int64_t kInBlink = 100;
// The waits follow one another, so each moment is the length of the effects before it plus 100 ms:
// the glide is entered after the blink, the flash after both.
constexpr std::int64_t kInAnimation = RecordingHooks::kBlinkMs + 100;
constexpr std::int64_t kInFlash = RecordingHooks::kBlinkMs + RecordingHooks::kAnimationMs + 100;

TEST_F(MoveEngineTest, ClickDuringAMoveIsDroppedByBusy)
{
    click(1);
    std::optional<ClickOutcome> queued;
    // Runs inside the waits of the click on 91 below, so both inner clicks reach the engine while
    // busy is set.
    postAfter(kInBlink, [&] {
        queued = click(5);
        rightClick(7);
    });
    EXPECT_EQ(click(91).kind, Kind::Cleared);
    // Proves that the callback ran; without it the checks below would hold even if nothing had
    // interrupted the move.
    ASSERT_TRUE(queued.has_value());
    EXPECT_EQ(queued->kind, Kind::Dropped);
    // One for tile 1 and one for tile 91; the dropped click makes no sound.
    EXPECT_EQ(hooks.count("effect:Click"), 2);
    EXPECT_EQ(hooks.count("popup"), 0);
    EXPECT_EQ(game.engine.selectedTile, tile(1));
    EXPECT_FALSE(game.engine.firstSelected);
}

// ---- A move overtaken: what can end a game while a move waits in an effect --------------

// Where the move is: the effect it waits in, for a pair of tiles in the
// middle of a game or for the final pair.
enum class Moment { Blink, Glide, Flash, FinaleFlash };
// What overtakes it: a new game confirmed in its box, a settlement, a new
// game as the effects see it (the move serial alone, tiles kept), the
// window closed.
enum class Overtaker { NewGame, Settlement, SerialOnly, Exit };

struct MomentFacts {
    const char* name;
    std::int64_t at;            // virtual time after the second click
    const char* runningEffect;  // the call the move is waiting in
    int waitMs;                 // the length of each of that effect's waits
    int stepsSettled;           // totalSteps a settlement then reports
};

MomentFacts factsOf(Moment moment)
{
    // The last figure shows when a step is counted: a settlement during the blink or the glide
    // reports 0 steps, and one during either flash reports 1. The effect names are prefixes, since
    // a logged flash goes on with its text.
    switch (moment) {
    case Moment::Blink: return {"Blink", kInBlink, "blink", 200, 0};
    case Moment::Glide: return {"Glide", kInAnimation, "animate", 20, 0};
    case Moment::Flash: return {"Flash", kInFlash, "flash:92:", 100, 1};
    case Moment::FinaleFlash: return {"FinaleFlash", kInFlash, "flash:10,90:", 100, 1};
    }
    return {};
}

const char* overtakerName(Overtaker by)
{
    switch (by) {
    case Overtaker::NewGame: return "NewGame";
    case Overtaker::Settlement: return "Settlement";
    case Overtaker::SerialOnly: return "SerialOnly";
    case Overtaker::Exit: return "Exit";
    }
    return "";
}

// The effect running now: the last call that is not a sound.
std::string lastEffect(const Calls& calls)
{
    // Searches from the end, skipping sounds, because a sound may be logged after the effect that
    // is running. rfind with position 0 matches at the start of the string alone, so it acts as a
    // prefix test. An empty result means that no such effect was logged.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->rfind("effect:", 0) != 0)
            return *it;
    return {};
}

// The engine's move with the window's own effects behind it.
class OvertakenMoveTest : public ::testing::TestWithParam<std::tuple<Moment, Overtaker>>,
                          protected EngineRig {
protected:
    // Passes the recorded calls on to the window's real effects, so that the waits inside those
    // effects are interrupted too. The member effects is already built when this body runs.
    OvertakenMoveTest() { hooks.showWith(effects); }

    std::vector<TileState> board() const { return testing::boardSnapshot(game, tk); }

    void overtake(Overtaker by)
    {
        switch (by) {
        case Overtaker::NewGame:
            // Queued first, because confirmNewGame opens its box and needs the answer before it
            // returns.
            tk.queueAnswer(MessageAnswer::Ok);
            confirmNewGame(game);
            break;
        case Overtaker::Settlement: settleGame(game); break;
        // Changes the serial and nothing else, which shows that a move notices being overtaken by
        // this number and doesn't depend on its tiles having gone.
        case Overtaker::SerialOnly: ++game.engine.moveSerial; break;
        case Overtaker::Exit: tk.destroy(tk.mainWindow()); break;
        }
    }

    TileEffects effects{game};
};

TEST_P(OvertakenMoveTest, EndsQuietlyAtTheWaitInProgressAndTouchesNothingMore)
{
    const auto [moment, by] = GetParam();
    const MomentFacts facts = factsOf(moment);
    const bool finalPair = moment == Moment::FinaleFlash;
    if (finalPair) {
        keepOnly({10, 90});
        game.stats.clearedTiles = 98;
    }
    click(finalPair ? 10 : 1);

    std::string effectSeen;
    std::vector<TileState> atOvertake;
    std::size_t titlesAtOvertake = 0;
    std::int64_t overtakenAt = 0;
    postAfter(facts.at, [&] {
        // The order matters here. The running effect is read before the overtaking, which may log
        // calls of its own; the log is cleared and the board and title count are taken afterwards.
        // Whatever differs at the end must then come from the abandoned move.
        effectSeen = lastEffect(hooks.calls());
        overtake(by);
        hooks.clearCalls();
        atOvertake = board();
        titlesAtOvertake = tk.titles().size();
        overtakenAt = tk.uptimeMs();
    });
    const ClickOutcome outcome = click(finalPair ? 90 : 91);

    // Overtaken in the effect meant, the move ends when the wait in progress
    // ends (at once for a closed window), and nothing more happens.
    ASSERT_NE(overtakenAt, 0) << "the move waited";
    EXPECT_EQ(effectSeen.substr(0, std::string(facts.runningEffect).size()), facts.runningEffect);
    EXPECT_EQ(outcome.kind, Kind::Abandoned);
    const int slice = 10;
    // Allows for the rest of the wait in progress plus a margin of 10 ms: 210 for the blink, 30
    // for the glide and 110 for a flash. A closed window must end the wait within the margin
    // alone.
    const std::int64_t latest = by == Overtaker::Exit ? slice : facts.waitMs + slice;
    EXPECT_LE(tk.uptimeMs() - overtakenAt, latest) << "it returned when the wait in progress ended";
    // GoogleTest evaluates the streamed message when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(hooks.calls().empty()) << "the abandoned move went on: " << hooks.calls().front();
    EXPECT_EQ(board(), atOvertake);
    EXPECT_EQ(tk.titles().size(), titlesAtOvertake);
    EXPECT_EQ(tk.deadRefTouches(), 0u);
    // These two leave no fresh board to check: the serial alone keeps the old tiles, and after an
    // exit the window is gone.
    if (by == Overtaker::SerialOnly || by == Overtaker::Exit)
        return;

    // A new game on a fresh board, settled once if a settlement overtook.
    expectFreshGame();
    EXPECT_FALSE(game.engine.busy);
    EXPECT_EQ(tk.titles().back(), texts::kProgramTitle);
    if (by == Overtaker::Settlement) {
        ASSERT_EQ(settlements.reports.size(), 1u);
        EXPECT_EQ(settlements.reports[0].stats.totalSteps, facts.stepsSettled);
    } else {
        EXPECT_TRUE(settlements.reports.empty());
    }
    // The next click starts a new game on the new board.
    EXPECT_EQ(click(7).kind, Kind::Selected);
    // Tiles 7 and 17 share a column and make 24, so a complete move works again and busy was
    // properly released.
    EXPECT_EQ(click(17).kind, Kind::Cleared);
}

INSTANTIATE_TEST_SUITE_P(
    MomentsAndOvertakers,
    OvertakenMoveTest,
    ::testing::Combine(
        ::testing::Values(Moment::Blink, Moment::Glide, Moment::Flash, Moment::FinaleFlash),
        ::testing::Values(Overtaker::NewGame, Overtaker::Settlement, Overtaker::SerialOnly, Overtaker::Exit)),
    [](const ::testing::TestParamInfo<std::tuple<Moment, Overtaker>>& info) {
        // Builds a name such as "BlinkBySettlement" for each of the 4 x 4 combinations, so a
        // failure tells both the moment and the cause.
        return std::string(factsOf(std::get<0>(info.param)).name) + "By" +
            overtakerName(std::get<1>(info.param));
    });

TEST_F(MoveEngineTest, NewGameCancelledDuringAMoveLetsItFinish)
{
    click(1);
    postAfter(kInAnimation, [&] {
        // Opening the box during the glide doesn't disturb the move; it is a confirmed new game
        // that replaces the board, and here the answer is Cancel.
        tk.queueAnswer(MessageAnswer::Cancel);
        confirmNewGame(game);
    });
    EXPECT_EQ(click(91).kind, Kind::Cleared);
    EXPECT_EQ(game.stats.clearedTiles, 1);
    EXPECT_EQ(tilesLeft(), 99);
}

TEST_F(MoveEngineTest, ExitDuringAMoveUnwindsWithoutTouchingTheDeadBoard)
{
    click(1);
    postAfter(kInAnimation, [&] { tk.destroy(tk.mainWindow()); });
    // The click still returns to its caller after the window is destroyed, reporting that the move
    // was given up.
    EXPECT_EQ(click(91).kind, Kind::Abandoned);
    EXPECT_TRUE(tk.quitRequested());
}

TEST_F(MoveEngineTest, ClickInsideTheOpenSameTileMessageIsResolved)
{
    click(1);
    std::optional<ClickOutcome> inner;
    // The message box doesn't hold the engine busy, so the inner click completes the pair with
    // tile 1 while the box is still open. After it closes, the outer click has to return without
    // bringing that selection back.
    tk.queueAnswer(MessageAnswer::Ok, [&] { inner = click(91); });
    EXPECT_EQ(click(1).kind, Kind::SameTile);
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ(inner->kind, Kind::Cleared);
    EXPECT_EQ(inner->value, 92);
    EXPECT_FALSE(game.engine.firstSelected);
    EXPECT_FALSE(game.engine.busy);
    EXPECT_EQ(game.stats.clearedTiles, 1);
    EXPECT_EQ(tk.stepText(), "01,91\r\n");
}

TEST_F(MoveEngineTest, NewGameInsideTheOpenSameTileMessage)
{
    click(1);
    tk.queueAnswer(MessageAnswer::Ok, [&] {
        // Two boxes are nested here: the outer answer closes the same-tile message, and this one,
        // queued while that message is open, confirms the new game.
        tk.queueAnswer(MessageAnswer::Ok);
        confirmNewGame(game);
    });
    EXPECT_EQ(click(1).kind, Kind::SameTile);
    EXPECT_EQ(tilesLeft(), 100);
    EXPECT_EQ(click(9).kind, Kind::Selected) << "the old selection went with the old board";
}

}  // namespace
}  // namespace kalvenor
