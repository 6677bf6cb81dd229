/*
 * Runs the tile effects against a fake toolkit and compares borders, gradient stops, positions,
 * titles and sounds with what a player should see. The fixture builds toolkit, sound recorder,
 * game and effects in that order, then fills the board. Timed effects block in pauses that process
 * events, so a test arms a SliceSampler or posts an action first, calls the effect, and examines
 * the recorded samples once it returns. The swap effects read their two tiles from the engine
 * state, which has to be set before the call.
 */
#include "ui/tile_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/board.h"
#include "support/board_snapshot.h"
#include "support/fake_toolkit.h"
#include "support/toolkit_printing.h"
#include "ui/pause.h"
#include "ui/ui_texts.h"

namespace kalvenor {
namespace {

using testing::FakeToolkit;
using testing::TileState;

// The window as the engine needs it, reduced to what the effects use: the
// sounds they ask for are recorded.
class SoundRecorder final : public EngineWindow {
public:
    // Clips in the order they were asked for. Both play methods append here, so a test can tell
    // which sound was requested but not by which of the two routes.
    std::vector<Clip> effects;

    void playUnlessQuiet(Clip clip) override { effects.push_back(clip); }
    void playEvenWhenQuiet(Clip clip) override { effects.push_back(clip); }
    // The remaining hooks do nothing: the tests call TileEffects directly, so nothing has to come
    // back through the window.
    void setTileLook(TileRef, bool) override {}
    void swapBlink() override {}
    void animateSwap() override {}
    void clearingFlash(TileRef, std::string_view, TileRef, bool) override {}
    void showPopupMenu() override {}
    void offerSettle(bool) override {}
    void runWindowSetUp() override {}
    void showResting(TileRef, bool) override {}
    void gameEnding() override {}
};

// Runs `sample` inside every processEvents from now on: once per slice of a
// wait, so it sees exactly what the player would see painted.
class SliceSampler {
public:
    // Keeps a reference to the toolkit, and the posted callback holds a pointer to this object.
    // The sampler must therefore stay in place, and no events may be processed once it has gone
    // out of scope.
    SliceSampler(FakeToolkit& tk, std::function<void()> sample) : tk_(tk), sample_(std::move(sample))
    {
        arm();
    }

private:
    void arm()
    {
        // Due one millisecond from now, so the callback that re-arms itself is not due again at
        // the same clock reading. The next 10 ms slice makes it due, which gives one sample per
        // slice.
        tk_.postAt(tk_.uptimeMs() + 1, [this] {
            sample_();
            arm();
        });
    }

    FakeToolkit& tk_;
    std::function<void()> sample_;
};

// Collapses runs of equal values: what changed, in order.
template <typename T>
std::vector<T> distinctRuns(const std::vector<T>& samples)
{
    // Only neighbours are compared, so a value that returns later is kept: 1, 1, 2, 2, 1 becomes
    // 1, 2, 1. An empty input gives an empty result.
    std::vector<T> runs;
    for (const T& s : samples)
        if (runs.empty() || !(runs.back() == s))
            runs.push_back(s);
    return runs;
}

// The visible state of a tile that selection and blinking change, bundled so that one comparison
// covers the frame and all three stops and a failure prints them together.
struct Look {
    BorderStyle border = BorderStyle::ThinSunken;
    GradientStops stops;
    // Compares the members one by one, so a field added here takes part in the comparisons without
    // further work.
    friend bool operator==(const Look&, const Look&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Look& look)
    {
        return os << "border " << static_cast<int>(look.border) << ", " << look.stops;
    }
};

// The look of a newly built tile, and the one that setTileLook with false returns it to.
constexpr Look kFreshLook{BorderStyle::ThinSunken, kNormalStops};
constexpr Look kSelectedLook{BorderStyle::Sunken, {kBlue, kWhite, kBlue}};

// Member order matters: game is built from tk and hooks, and effects from game, so each must be
// declared after what it refers to. The board is built in the constructor body, when all of them
// exist.
class TileEffectsTest : public ::testing::Test {
protected:
    TileEffectsTest() { buildBoard(game); }

    // Looks the value up afresh at each call. After a rebuild, tile(5) is the new control, while a
    // TileRef saved earlier still names the old one.
    TileRef tile(int value) const { return findTileByValue(game, value); }
    void hover(int value)
    {
        // The hover handler runs through the toolkit with the tile as the source of the event,
        // rather than as a bare call.
        tk.dispatchFrom(tile(value), [this, value] { effects.onTileHover(tile(value)); });
    }
    BorderStyle border(int value) const { return tk.border(tile(value)); }
    Look look(TileRef t) const { return {tk.border(t), tk.stops(t)}; }
    Look look(int value) const { return look(tile(value)); }

    // The first tile becomes A in the swap effects and the second becomes B. The firstSelected
    // flag is left alone; the hint tests set it themselves.
    void choosePair(int first, int second)
    {
        game.engine.selectedTile = tile(first);
        game.engine.clickedTile = tile(second);
    }

    std::vector<TileState> board() const { return testing::boardSnapshot(game, tk); }

    FakeToolkit tk;
    SoundRecorder hooks;
    Game game{tk, hooks};
    TileEffects effects{game};
};

// ---------------------------------------------------------------- looks

struct LookCase {
    const char* name;
    // An empty list leaves the tile as the board made it, which is what ties kFreshLook to
    // buildBoard.
    std::vector<bool> looksSet;  // setTileLook calls, in order
    Look expected;
};

class TileLookTest : public TileEffectsTest, public ::testing::WithParamInterface<LookCase> {};

// Applies the whole sequence to one tile. Only the last call may show in the result: true, false,
// true, false has to end exactly like a tile that was never touched.
TEST_P(TileLookTest, EndsInItsLook)
{
    const TileRef t = tile(37);
    for (bool selected : GetParam().looksSet)
        effects.setTileLook(t, selected);
    EXPECT_EQ(look(t), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Looks,
                         TileLookTest,
                         ::testing::Values(LookCase{"Fresh", {}, kFreshLook},
                                           LookCase{"Selected", {true}, kSelectedLook},
                                           LookCase{"SelectedThenNormal", {true, false}, kFreshLook},
                                           LookCase{"NormalOnFresh", {false}, kFreshLook},
                                           LookCase{"SelectedTwice", {true, true}, kSelectedLook},
                                           LookCase{
                                               "BlinkEndsNormal", {true, false, true, false}, kFreshLook}),
                         [](const auto& info) { return std::string(info.param.name); });

// Selecting and deselecting write the outer stops only. The middle stop gets a colour that neither
// look uses, so an overwrite in either direction would show.
TEST_F(TileEffectsTest, LookLeavesTheMiddleStopAlone)
{
    const TileRef t = tile(8);
    const Colour flashed{12, 34, 56};
    tk.setStops(t, {kYellow, flashed, kYellow});
    effects.setTileLook(t, true);
    EXPECT_EQ(tk.stops(t), (GradientStops{kBlue, flashed, kBlue}));
    effects.setTileLook(t, false);
    EXPECT_EQ(tk.stops(t), (GradientStops{kYellow, flashed, kYellow}));
}

// The tile is destroyed while the test still holds its ref, so the effect has to notice that the
// tile is gone before it touches it; the toolkit counts any access through a dead ref.
TEST_F(TileEffectsTest, LookOfAGoneTileTouchesNothing)
{
    const TileRef t = tile(8);
    destroyTile(game, t);
    effects.setTileLook(t, true);
    EXPECT_EQ(tk.deadRefTouches(), 0u);
}

// ---------------------------------------------------------------- hover

TEST_F(TileEffectsTest, HoverAcrossThreeTilesFramesEachOnce)
{
    hover(1);
    EXPECT_EQ(border(1), BorderStyle::RaisedFrame);
    // Entering a tile is also what resets the previous one; no separate leave event is sent.
    hover(2);
    EXPECT_EQ(border(1), BorderStyle::ThinSunken);
    EXPECT_EQ(border(2), BorderStyle::RaisedFrame);
    hover(3);
    EXPECT_EQ(border(2), BorderStyle::ThinSunken);
    EXPECT_EQ(border(3), BorderStyle::RaisedFrame);
    EXPECT_EQ(hooks.effects, (std::vector<Clip>{Clip::Hover, Clip::Hover, Clip::Hover}));
    EXPECT_EQ(effects.hoveredTile, tile(3));

    // Only the frame changes; the stops stay those of the normal look.
    for (int value : {1, 2, 3})
        EXPECT_EQ(tk.stops(tile(value)), kNormalStops) << value;

    // Entering the tile that is already hovered must neither repaint it nor play the sound again,
    // so the count stays at three.
    const auto before = board();
    hover(3);
    hover(3);
    EXPECT_EQ(board(), before);
    EXPECT_EQ(hooks.effects.size(), 3u);
}

// A selected tile gets no frame and no sound, yet it is still remembered as hovered. That memory
// is why moving on to tile 6 resets the border of tile 5 to thin, although its stops keep the
// selected colours.
TEST_F(TileEffectsTest, SelectedTileTakesNoHover)
{
    game.engine.selectedTile = tile(5);
    effects.setTileLook(tile(5), true);

    hover(5);
    EXPECT_EQ(look(5), kSelectedLook);
    EXPECT_TRUE(hooks.effects.empty());
    EXPECT_EQ(effects.hoveredTile, tile(5));

    // Leaving it resets only the frame: the tile stays blue, white, blue.
    hover(6);
    EXPECT_EQ(look(5), (Look{BorderStyle::ThinSunken, kSelectedLook.stops}));
    EXPECT_EQ(border(6), BorderStyle::RaisedFrame);
    EXPECT_EQ(hooks.effects, std::vector<Clip>{Clip::Hover});
}

// While busy is set, hovering is ignored completely, including the record of the hovered tile.
// Tile 2 thus remains the one to reset when tile 3 is entered after the move; had hoveredTile
// moved on to 4, the frame on 2 would be left behind.
TEST_F(TileEffectsTest, HoverWhileBusyChangesNothing)
{
    hover(2);
    game.engine.busy = true;
    const auto before = board();
    hover(3);
    hover(4);
    EXPECT_EQ(board(), before);
    EXPECT_EQ(effects.hoveredTile, tile(2));
    EXPECT_EQ(hooks.effects.size(), 1u);

    // After the move the next tile entered resets the old hover frame.
    game.engine.busy = false;
    hover(3);
    EXPECT_EQ(border(2), BorderStyle::ThinSunken);
    EXPECT_EQ(border(3), BorderStyle::RaisedFrame);
    EXPECT_EQ(hooks.effects.size(), 2u);
}

// The remembered hovered tile no longer exists when the next one is entered, so resetting its
// frame has to be skipped.
TEST_F(TileEffectsTest, HoverAfterTheHoveredTileWasClearedTouchesOnlyTheNewTile)
{
    hover(1);
    destroyTile(game, tile(1));
    // Taken after tile 1 was destroyed, so both snapshots have the same length and start with tile
    // 2. Dropping the first entry of each leaves the tiles that must not have changed.
    auto before = board();

    hover(2);
    auto after = board();
    EXPECT_EQ(border(2), BorderStyle::RaisedFrame);
    EXPECT_EQ(hooks.effects.size(), 2u);
    EXPECT_EQ(effects.hoveredTile, tile(2));
    EXPECT_EQ(tk.deadRefTouches(), 0u);
    // Apart from tile 2 (first in value order now) nothing changed.
    ASSERT_EQ(after.size(), before.size());
    after.erase(after.begin());
    before.erase(before.begin());
    EXPECT_EQ(after, before);
}

// ---------------------------------------------------------------- swap blink

TEST_F(TileEffectsTest, SwapBlinkAlternatesBothTilesEvery200Ms)
{
    // Both tiles start in the selected look, as swapBlink itself is expected to begin with a wait
    // in that look.
    choosePair(1, 91);
    effects.setTileLook(tile(1), true);
    effects.setTileLook(tile(91), true);

    // One slice of the wait: when it was taken, both looks, and how many sounds had been requested
    // by then.
    struct Sample {
        std::int64_t at;
        Look a;
        Look b;
        std::size_t sounds;
    };
    std::vector<Sample> samples;
    SliceSampler sampler(tk, [&] {
        samples.push_back({tk.uptimeMs(), look(1), look(91), hooks.effects.size()});
    });

    const std::int64_t t0 = tk.uptimeMs();
    effects.swapBlink();
    const std::int64_t elapsed = tk.uptimeMs() - t0;

    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.front().sounds, 1u) << "the swap sound starts before the first wait";
    EXPECT_EQ(hooks.effects, std::vector<Clip>{Clip::Swap});

    // The two tiles always change together.
    std::vector<Look> phases;
    // First and last sample time of each phase. A new span opens when the look changes, and later
    // samples in the same phase only move its end.
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    for (const Sample& s : samples) {
        EXPECT_EQ(s.a, s.b) << "at " << s.at - t0;
        if (phases.empty() || !(phases.back() == s.a)) {
            phases.push_back(s.a);
            spans.push_back({s.at, s.at});
        }
        spans.back().second = s.at;
    }
    // Three waits, hence three painted phases. The final return to the fresh look comes after the
    // last wait, so no sample catches it and it is checked separately below.
    EXPECT_EQ(phases, (std::vector<Look>{kSelectedLook, kFreshLook, kSelectedLook}));
    // The first sample of a phase falls one slice after the look was set, so the sampled span is
    // shorter than the wait; the 10 ms allowance covers that slice.
    for (const auto& [first, last] : spans)
        EXPECT_GE(last - first, 200 - 10) << "each look shows for about 200 ms";
    EXPECT_EQ(look(1), kFreshLook);
    EXPECT_EQ(look(91), kFreshLook);
    EXPECT_GE(elapsed, 3 * 200);
    // A pause runs one slice beyond the time asked for, so three waits of 200 ms may take up to
    // 630 ms.
    EXPECT_LE(elapsed, 3 * (200 + 10));
}

// ---------------------------------------------------------------- swap animation

struct SwapCase {
    const char* name;
    int a;        // selectedTile
    int b;        // clickedTile
    // A tenth of the distance between the two home cells. Tiles 34 and 38 lie four cells of 50
    // pixels apart, so the step is 20.
    Point stepA;  // how far A moves per frame, with its direction
};

class AnimateSwapTest : public TileEffectsTest, public ::testing::WithParamInterface<SwapCase> {};

// The samples are reduced to distinct frames because each position stays on screen for several
// slices. A moves by its step while B moves by the same step the other way, and they finish in
// each other's cell.
TEST_P(AnimateSwapTest, GlidesInTenFramesToExactPlaces)
{
    const SwapCase& c = GetParam();
    choosePair(c.a, c.b);
    const TileRef a = tile(c.a);
    const TileRef b = tile(c.b);
    const Point startA = homeCell(c.a);
    const Point startB = homeCell(c.b);

    using Frame = std::pair<Point, Point>;
    std::vector<Frame> samples;
    SliceSampler sampler(tk, [&] {
        const Rect ra = tk.geometry(a);
        const Rect rb = tk.geometry(b);
        samples.push_back({{ra.left, ra.top}, {rb.left, rb.top}});
    });

    const std::int64_t t0 = tk.uptimeMs();
    effects.animateSwap();

    std::vector<Frame> expected;
    // Frame k puts A at its start plus k steps and B at its start minus k steps. For tiles 1 and
    // 10, frame 3 has A at left 135 and B at 315; frame 10 has them at 450 and 0.
    for (int k = 1; k <= 10; ++k)
        expected.push_back({{startA.x + k * c.stepA.x, startA.y + k * c.stepA.y},
                            {startB.x - k * c.stepA.x, startB.y - k * c.stepA.y}});
    EXPECT_EQ(distinctRuns(samples), expected);

    EXPECT_EQ(effects.motion.startA, startA);
    EXPECT_EQ(effects.motion.startB, startB);
    // The motion record keeps sizes without direction: going from tile 10 to tile 1 moves A by -45
    // per frame, but step holds 45 and distance 450.
    EXPECT_EQ(effects.motion.step, (Point{std::abs(c.stepA.x), std::abs(c.stepA.y)}));
    EXPECT_EQ(effects.motion.distance, (Point{std::abs(startA.x - startB.x), std::abs(startA.y - startB.y)}));

    EXPECT_EQ(tk.geometry(a), (Rect{startB.x, startB.y, kTileSize, kTileSize}));
    EXPECT_EQ(tk.geometry(b), (Rect{startA.x, startA.y, kTileSize, kTileSize}));
    EXPECT_GE(tk.uptimeMs() - t0, 10 * 20);

    // A and B above every other tile, B in front of A; it stays so.
    const std::uint64_t zA = tk.find(a)->z;
    const std::uint64_t zB = tk.find(b)->z;
    EXPECT_GT(zB, zA);
    for (TileRef other : findTiles(game, 1, kTileCount))
        if (other != a && other != b) {
            EXPECT_GT(zA, tk.find(other)->z) << tk.caption(other);
        }
}

INSTANTIATE_TEST_SUITE_P(Pairs,
                         AnimateSwapTest,
                         ::testing::Values(SwapCase{"AcrossTheTopRow", 1, 10, {45, 0}},
                                           SwapCase{"BackAcrossTheTopRow", 10, 1, {-45, 0}},
                                           SwapCase{"DownTheFirstColumn", 1, 91, {0, 45}},
                                           SwapCase{"UpTheFirstColumn", 91, 1, {0, -45}},
                                           SwapCase{"Neighbours", 1, 2, {5, 0}},
                                           SwapCase{"NeighboursInAColumn", 55, 45, {0, -5}},
                                           SwapCase{"InsideTheBoard", 34, 38, {20, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the hint

constexpr Look kHintLook{BorderStyle::Sunken, {kHintGreen, kWhite, kHintGreen}};

// Both tiles blink together, but each falls back to its own look: tile 5 to selected, tile 95 to
// fresh. The title is replaced for the length of the hint and then put back to whatever stood
// there before, not to a fixed text.
TEST_F(TileEffectsTest, HintLightsBothTilesFourTimesThenGivesBackTheirOwnLooks)
{
    // Tile 5 waits as the first of a pair: it is selected again afterwards.
    game.engine.firstSelected = true;
    game.engine.selectedTile = tile(5);
    effects.setTileLook(tile(5), true);
    tk.setCaption(tk.mainWindow(), "01 + 91 = 92");

    std::vector<Look> phases;
    std::vector<std::string> titles;
    SliceSampler sampler(tk, [&] {
        // Compares whether each tile is lit, not the looks themselves, because between the lit
        // phases the selected tile and the fresh one are meant to differ.
        EXPECT_EQ(look(5) == kHintLook, look(95) == kHintLook) << "both tiles light up together";
        if (phases.empty() || !(phases.back() == look(95)))
            phases.push_back(look(95));
        titles.push_back(tk.caption(tk.mainWindow()));
    });
    const std::int64_t t0 = tk.uptimeMs();
    effects.showHint(tile(5), tile(95), "提示：05 与 95 对调");

    // The list ends with a dark phase, so the hint waits once more after the fourth lighting. Four
    // rounds of 300 and 150 ms make at least 1800 ms.
    EXPECT_EQ(
        phases,
        (std::vector<Look>{
            kHintLook, kFreshLook, kHintLook, kFreshLook, kHintLook, kFreshLook, kHintLook, kFreshLook}));
    EXPECT_GE(tk.uptimeMs() - t0, 4 * (300 + 150));
    EXPECT_EQ(look(5), kSelectedLook);
    EXPECT_EQ(look(95), kFreshLook);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "提示：05 与 95 对调");
    EXPECT_EQ(tk.caption(tk.mainWindow()), "01 + 91 = 92") << "the title it found";
}

// The player acts on a tile while the hint blinks, 100 ms into it (the
// first lit phase): what they did shows at once and stays, the hint's other
// tiles blink on.
struct ActDuringHintCase {
    const char* name;
    int selectedBefore;  // 0: none
    int selectedAfter;   // 0: let go
};

class ActDuringHintTest : public TileEffectsTest, public ::testing::WithParamInterface<ActDuringHintCase> {
protected:
    // Zero clears the selection: the flag goes off and the tile becomes an empty ref, so the two
    // stay consistent.
    void select(int value)
    {
        game.engine.firstSelected = value != 0;
        game.engine.selectedTile = value != 0 ? tile(value) : TileRef{};
    }
};

TEST_P(ActDuringHintTest, TheActedOnTileShowsItsOwnLookFromThenOn)
{
    const ActDuringHintCase& c = GetParam();
    if (c.selectedBefore != 0) {
        select(c.selectedBefore);
        effects.setTileLook(tile(c.selectedBefore), true);
    }
    // When the selection is let go, the tile acted on is the one that had been selected, and its
    // own look is then the fresh one.
    const int actedOn = c.selectedAfter != 0 ? c.selectedAfter : c.selectedBefore;
    const Look ownLook = c.selectedAfter != 0 ? kSelectedLook : kFreshLook;
    bool acted = false;
    // Posted before the hint starts, and therefore run from inside its first wait, in the middle
    // of showHint.
    tk.postAt(tk.uptimeMs() + 100, [&] {
        // What the move engine does for a click, or a right click's cancel.
        if (c.selectedBefore != 0)
            effects.setTileLook(tile(c.selectedBefore), false);
        select(c.selectedAfter);
        if (c.selectedAfter != 0)
            effects.setTileLook(tile(c.selectedAfter), true);
        acted = true;
    });
    std::vector<Look> actedOnLooks;
    std::vector<Look> partnerLooks;
    // A hinted tile the player leaves alone. If tile 95 is acted on it is tile 5, otherwise 95;
    // with the unrelated tile 50, tile 95 stands for the hinted pair.
    const int partner = actedOn == 95 ? 5 : 95;
    SliceSampler sampler(tk, [&] {
        // Earlier samples are dropped: before the action a hinted tile is rightly lit, which would
        // add a second run to its list.
        if (!acted)
            return;
        actedOnLooks.push_back(look(actedOn));
        partnerLooks.push_back(look(partner));
    });
    effects.showHint(tile(5), tile(95), "提示：05 与 95 对调");

    // Exactly one run means the hint never repainted the tile after the player's action, not even
    // for a single slice.
    EXPECT_EQ(distinctRuns(actedOnLooks), std::vector<Look>{ownLook}) << "tile " << actedOn;
    const std::vector<Look> partnerRuns = distinctRuns(partnerLooks);
    // The action falls within the first lit phase, so that phase still counts and the partner
    // shows all four lightings.
    EXPECT_EQ(std::count(partnerRuns.begin(), partnerRuns.end(), kHintLook), 4) << "tile " << partner;
    EXPECT_EQ(look(actedOn), ownLook);
    EXPECT_EQ(look(partner), kFreshLook);
}

INSTANTIATE_TEST_SUITE_P(Acts,
                         ActDuringHintTest,
                         ::testing::Values(ActDuringHintCase{"HintedTileSelected", 0, 5},
                                           ActDuringHintCase{"PartnerSelected", 0, 95},
                                           ActDuringHintCase{"OtherTileSelected", 0, 50},
                                           ActDuringHintCase{"SelectionLetGo", 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The old tiles are destroyed and new ones built in a single event during a wait of the hint. When
// the wait returns, the serial has changed and the refs passed to showHint are dead.
TEST_F(TileEffectsTest, HintOvertakenByANewBoardTouchesNoGoneTile)
{
    // Fails at the moment of the access and names the operation, which tells more than a count
    // read at the end.
    tk.onDeadRef = [](const char* operation, Ref) { ADD_FAILURE() << "dead ref touched by " << operation; };
    const TileRef a = tile(5);
    const TileRef b = tile(95);
    tk.postAt(tk.uptimeMs() + 400, [&] {
        ++game.engine.moveSerial;  // what a reset does first
        for (const TileRef t : findTiles(game, 1, kTileCount))
            destroyTile(game, t);
        buildBoard(game);
    });
    const std::int64_t t0 = tk.uptimeMs();
    effects.showHint(a, b, "提示：05 与 95 对调");
    EXPECT_LT(tk.uptimeMs() - t0, 4 * (300 + 150)) << "it stopped early";
    // These lookups find the rebuilt tiles, so a fresh look shows that the interrupted hint did
    // not paint the new board either.
    EXPECT_EQ(look(5), kFreshLook);
    EXPECT_EQ(look(95), kFreshLook);
}

TEST_F(TileEffectsTest, RestingCaptionIsDimmedAndRestored)
{
    const TileRef t = tile(100);
    EXPECT_EQ(tk.captionColour(t), kCaptionColour);
    effects.showResting(t, true);
    EXPECT_EQ(tk.captionColour(t), kRestingCaptionColour);
    // If the two colours were equal, the checks around this line would pass without the caption
    // changing at all.
    EXPECT_NE(kRestingCaptionColour, kCaptionColour);
    effects.showResting(t, false);
    EXPECT_EQ(tk.captionColour(t), kCaptionColour);
}

// The tiles start 50 pixels apart and approach by 10 per frame, 5 from each side. The gaps are 40,
// 30, 20, 10, 0, then 10 up to 50, so frame five has them exactly on top of each other and frame
// ten has them apart again.
TEST_F(TileEffectsTest, NeighboursOverlapAndTheClickedTileIsInFront)
{
    choosePair(1, 2);
    std::vector<int> gaps;  // horizontal distance between the two tiles
    SliceSampler sampler(
        tk, [&] { gaps.push_back(std::abs(tk.geometry(tile(1)).left - tk.geometry(tile(2)).left)); });
    effects.animateSwap();

    const std::vector<int> frames = distinctRuns(gaps);
    ASSERT_EQ(frames.size(), 10u);
    // Stops before the tenth frame, where the tiles have reached their places and no longer
    // overlap.
    for (std::size_t k = 0; k < 9; ++k)
        EXPECT_LT(frames[k], kTileSize) << "frame " << k + 1 << " overlaps";
    EXPECT_EQ(frames[4], 0) << "after the fifth frame they cover each other";
    EXPECT_GT(tk.find(tile(2))->z, tk.find(tile(1))->z);
}

TEST_F(TileEffectsTest, EndsExactlyInPlaceWhateverTruncationDidToTheFrames)
{
    // Off the grid: 453 / 10 truncates to 45, so the frames fall 3 pixels short.
    tk.move(tile(10), 453, 0);
    choosePair(1, 10);
    std::vector<int> lefts;
    SliceSampler sampler(tk, [&] { lefts.push_back(tk.geometry(tile(1)).left); });
    effects.animateSwap();

    ASSERT_FALSE(lefts.empty());
    // Ten steps of 45 bring tile 1 to 450. The last sample still shows that, so the jump to 453
    // happens after the final wait, from the stored start positions and not from the steps.
    EXPECT_EQ(lefts.back(), 450) << "the tenth frame";
    EXPECT_EQ(tk.geometry(tile(1)), (Rect{453, 0, kTileSize, kTileSize}));
    EXPECT_EQ(tk.geometry(tile(10)), (Rect{0, 0, kTileSize, kTileSize}));
}

// ---------------------------------------------------------------- clearing flash

TEST_F(TileEffectsTest, FlashShowsTheTextThreeTimesAndEndsOnTheProgramTitle)
{
    const std::string text = "01 + 91 = 92";
    const TileRef target = tile(92);
    // Differs from the fresh border, so a flash that reset the frame would be noticed at the end.
    tk.setBorder(target, BorderStyle::Sunken);

    struct Sample {
        std::string title;
        GradientStops stops;
    };
    std::vector<Sample> samples;
    SliceSampler sampler(tk, [&] { samples.push_back({tk.caption(tk.mainWindow()), tk.stops(target)}); });

    // Marks the end of the title log as it stands now, so that only the changes made by the flash
    // are compared.
    const std::size_t titlesBefore = tk.titles().size();
    const std::int64_t t0 = tk.uptimeMs();
    effects.clearingFlash(target, text, tile(5), false);
    const std::int64_t elapsed = tk.uptimeMs() - t0;

    const std::string program(texts::kProgramTitle);
    const std::vector<std::string> titles(tk.titles().begin() + static_cast<std::ptrdiff_t>(titlesBefore),
                                          tk.titles().end());
    EXPECT_EQ(titles, (std::vector<std::string>{text, program, text, program, text, program}));
    EXPECT_EQ(tk.caption(tk.mainWindow()), program);

    // Every wait shows the text; the program title between cycles is never painted.
    ASSERT_FALSE(samples.empty());
    for (const Sample& s : samples)
        EXPECT_EQ(s.title, text);

    // Nine waits, each after one stop took a new colour: the left stop first, then the middle stop, then the
    // right stop.
    std::vector<GradientStops> states;
    for (const Sample& s : samples)
        states.push_back(s.stops);
    const std::vector<GradientStops> waits = distinctRuns(states);
    // Nine runs need neighbouring states to differ, which holds only if each new colour differs
    // from the one it replaces.
    ASSERT_EQ(waits.size(), 9u);
    // Follows the first cycle: after one wait only the left stop is new, after two the middle as
    // well, after three the right. In waits[1] the left stop must still have the colour it got in
    // waits[0].
    EXPECT_NE(waits[0].left, kYellow);
    EXPECT_EQ(waits[0].middle, kWhite);
    EXPECT_EQ(waits[0].right, kYellow);
    EXPECT_EQ(waits[1].left, waits[0].left);
    EXPECT_NE(waits[1].middle, kWhite);
    EXPECT_EQ(waits[1].right, kYellow);
    EXPECT_NE(waits[2].right, kYellow);
    EXPECT_GE(elapsed, 9 * 100);
    EXPECT_LE(elapsed, 9 * (100 + 10));

    EXPECT_EQ(tk.border(target), BorderStyle::Sunken) << "the frame stays as it was";
    EXPECT_EQ(look(5), kFreshLook) << "the second tile is ignored without `both`";
}

// With the last argument true, both tiles are recoloured, and the pairwise differences show that
// each stop is drawn separately for each tile rather than shared.
TEST_F(TileEffectsTest, FlashOfBothGivesEachTileItsOwnColours)
{
    const TileRef first = tile(1);
    const TileRef second = tile(99);
    effects.clearingFlash(first, texts::kProgramTitle, second, true);

    const GradientStops s1 = tk.stops(first);
    const GradientStops s2 = tk.stops(second);
    EXPECT_NE(s1, kNormalStops);
    EXPECT_NE(s2, kNormalStops);
    EXPECT_NE(s1.left, s2.left);
    EXPECT_NE(s1.middle, s2.middle);
    EXPECT_NE(s1.right, s2.right);
    EXPECT_EQ(tk.caption(tk.mainWindow()), texts::kProgramTitle);
}

// The generator is reseeded for each colour, so a seed that stayed the same between calls would
// repeat the colour. The calls here follow one another directly, and no colour may equal the one
// before it.
TEST_F(TileEffectsTest, RandomColoursDifferWithinOneMillisecond)
{
    std::vector<Colour> colours;
    for (int i = 0; i < 8; ++i)
        colours.push_back(effects.randomColour());
    for (const Colour& c : colours) {
        for (int channel : {c.r, c.g, c.b}) {
            EXPECT_GE(channel, 0);
            EXPECT_LE(channel, 255);
        }
    }
    EXPECT_EQ(distinctRuns(colours).size(), colours.size());
}

// Logs the random generator's use: "reseed", and each draw with its range and
// result.
class RandomLogToolkit : public FakeToolkit {
public:
    // Both overrides log and then rely on the fake's own generator, so the logged numbers are the
    // ones the effect really received.
    void reseedRandom() override
    {
        log.push_back("reseed");
        FakeToolkit::reseedRandom();
    }
    int randomInt(int lo, int hi) override
    {
        const int value = FakeToolkit::randomInt(lo, hi);
        log.push_back("draw " + std::to_string(lo) + ".." + std::to_string(hi));
        drawn.push_back(value);
        return value;
    }
    std::vector<std::string> log;
    std::vector<int> drawn;
};

// Builds its own objects because the fixture holds a plain FakeToolkit. No board is needed, since
// randomColour touches no tile.
TEST(RandomColourTest, ReseedsThenDrawsRedGreenBlue)
{
    RandomLogToolkit tk;
    SoundRecorder hooks;
    Game game{tk, hooks};
    TileEffects effects{game};

    const Colour colour = effects.randomColour();
    EXPECT_EQ(tk.log, (std::vector<std::string>{"reseed", "draw 0..255", "draw 0..255", "draw 0..255"}));
    ASSERT_EQ(tk.drawn.size(), 3u);
    // Ties the order of the draws to the channels: first red, then green, then blue.
    EXPECT_EQ(colour, (Colour{tk.drawn[0], tk.drawn[1], tk.drawn[2]}));
}

// ---------------------------------------------------------------- pauseWithEvents

class ShortPauseTest : public TileEffectsTest, public ::testing::WithParamInterface<int> {};

// A pause of zero or less must not process events at all, so a task already waiting in the queue
// stays there and the clock does not move.
TEST_P(ShortPauseTest, ReturnsAtOnceWithoutProcessingEvents)
{
    bool ran = false;
    tk.post([&] { ran = true; });
    const std::int64_t t0 = tk.uptimeMs();
    const int calls = tk.processEventsCalls();
    pauseWithEvents(tk, GetParam());
    EXPECT_EQ(tk.uptimeMs(), t0);
    EXPECT_EQ(tk.processEventsCalls(), calls);
    EXPECT_FALSE(ran);
}

INSTANTIATE_TEST_SUITE_P(ZeroAndNegative, ShortPauseTest, ::testing::Values(0, -5, -1));

// Asking for 20 ms takes at least three slices of 10 ms. Events are processed once per slice, so
// 30 ms elapsed means three calls, and the posted task has run by the time the pause returns.
TEST_F(TileEffectsTest, PauseLastsOneSliceLongerAndProcessesEventsAfterEachSlice)
{
    bool ran = false;
    tk.post([&] { ran = true; });
    const std::int64_t t0 = tk.uptimeMs();
    const int calls = tk.processEventsCalls();
    pauseWithEvents(tk, 20);
    const std::int64_t elapsed = tk.uptimeMs() - t0;
    EXPECT_GE(elapsed, 30);
    EXPECT_TRUE(ran);
    EXPECT_EQ(tk.processEventsCalls() - calls, elapsed / 10);
}

}  // namespace
}  // namespace kalvenor
