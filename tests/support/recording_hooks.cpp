/*
 * Turns engine calls into strings, then hands looks and effects to an attached TileEffects or acts
 * them out with plain toolkit calls. The blink, the glide and the flash note moveSerial at their
 * start and wait through waitStillCurrent, which lets events run; once the serial has changed or
 * quitting is requested, they stop and touch nothing more. EngineRig joins toolkit, hooks, game
 * and settlement log, and its clicks look a tile up by value before calling the engine's handlers.
 */
#include "support/recording_hooks.h"

#include <algorithm>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "support/caption_number.h"
#include "ui/menu_items.h"
#include "ui/pause.h"
#include "ui/tile_effects.h"
#include "ui/ui_texts.h"

namespace kalvenor {

std::string_view kindName(ClickOutcome::Kind kind)
{
    using Kind = ClickOutcome::Kind;
    switch (kind) {
    case Kind::Dropped: return "Dropped";
    case Kind::Selected: return "Selected";
    case Kind::SameTile: return "SameTile";
    case Kind::Refused: return "Refused";
    case Kind::SwapOnly: return "SwapOnly";
    case Kind::Cleared: return "Cleared";
    case Kind::Final: return "Final";
    case Kind::Abandoned: return "Abandoned";
    }
    return "?";
}

void PrintTo(ClickOutcome::Kind kind, std::ostream* os)
{
    *os << kindName(kind);
}

void PrintTo(const ClickOutcome& outcome, std::ostream* os)
{
    *os << kindName(outcome.kind) << "(" << outcome.value << ")";
}

}  // namespace kalvenor

namespace kalvenor::testing {

namespace {

constexpr Colour kYellow{255, 255, 0};
constexpr Colour kBlue{0, 0, 255};
// The header's kBlinkMs, kAnimationMs and kFlashMs repeat these counts and waits by hand, with 10
// ms added to each wait: 9 flash waits of 100 ms make 9 * 110 = 990. Change both places together,
// or tests timed by them go wrong.
constexpr int kBlinkWaitMs = 200;
constexpr int kAnimationFrames = 10;
constexpr int kAnimationWaitMs = 20;
constexpr int kFlashWaits = 9;
constexpr int kFlashWaitMs = 100;

}  // namespace

std::string_view clipName(Clip clip)
{
    switch (clip) {
    case Clip::Cancel: return "Cancel";
    case Clip::Click: return "Click";
    case Clip::Refuse: return "Refuse";
    case Clip::Finale: return "Finale";
    case Clip::Clear: return "Clear";
    case Clip::Swap: return "Swap";
    case Clip::Hover: return "Hover";
    }
    return "?";
}

int RecordingHooks::count(std::string_view call) const
{
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

// End the prefix with its separator where values matter: "look:1" also counts "look:10:normal" and
// "look:100:selected", while "look:1:" counts tile 1 alone.
int RecordingHooks::countPrefix(std::string_view prefix) const
{
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [prefix](const std::string& call) {
        return std::string_view(call).substr(0, prefix.size()) == prefix;
    }));
}

std::string RecordingHooks::valueText(TileRef tile) const
{
    // Read through the toolkit: a call about a destroyed tile fails the test.
    return std::to_string(tileNumber(*game_, tile));
}

void RecordingHooks::applyLook(TileRef tile, bool selected)
{
    tk_.setBorder(tile, selected ? BorderStyle::Sunken : BorderStyle::ThinSunken);
    GradientStops stops = tk_.stops(tile);
    stops.left = selected ? kBlue : kYellow;
    stops.right = stops.left;
    tk_.setStops(tile, stops);
}

// Events handled during the wait may start another move or destroy tiles, so the serial is
// compared afterwards, and callers return on false before they touch a tile.
bool RecordingHooks::waitStillCurrent(int ms, std::uint64_t serial)
{
    pauseWithEvents(tk_, ms);
    return game_->engine.moveSerial == serial && !tk_.quitRequested();
}

void RecordingHooks::playUnlessQuiet(Clip clip)
{
    // No quiet setting is consulted here: the request is recorded either way, and the prefix tells
    // which of the two calls the engine chose.
    record("effect:" + std::string(clipName(clip)));
}

void RecordingHooks::playEvenWhenQuiet(Clip clip)
{
    record("direct:" + std::string(clipName(clip)));
}

void RecordingHooks::setTileLook(TileRef tile, bool selected)
{
    record("look:" + valueText(tile) + (selected ? ":selected" : ":normal"));
    if (effects_ != nullptr)
        return effects_->setTileLook(tile, selected);
    applyLook(tile, selected);
}

void RecordingHooks::swapBlink()
{
    record("blink");
    if (effects_ != nullptr)
        return effects_->swapBlink();
    const std::uint64_t serial = game_->engine.moveSerial;
    playUnlessQuiet(Clip::Swap);
    for (const bool selected : {false, true, false}) {
        if (!waitStillCurrent(kBlinkWaitMs, serial))
            return;
        applyLook(game_->engine.selectedTile, selected);
        applyLook(game_->engine.clickedTile, selected);
    }
}

void RecordingHooks::animateSwap()
{
    record("animate");
    if (effects_ != nullptr)
        return effects_->animateSwap();
    const std::uint64_t serial = game_->engine.moveSerial;
    for (int frame = 0; frame < kAnimationFrames; ++frame)
        if (!waitStillCurrent(kAnimationWaitMs, serial))
            return;
    const TileRef a = game_->engine.selectedTile;
    const TileRef b = game_->engine.clickedTile;
    // Drawn only: the engine moves the tiles on its board when the glide ends.
    if (tileExists(*game_, a) && tileExists(*game_, b)) {
        // Both places are read before either tile moves; read after the first move, a's rect would
        // already be b's and b would stay put.
        const Rect ra = tk_.geometry(a);
        const Rect rb = tk_.geometry(b);
        tk_.move(a, rb.left, rb.top);
        tk_.move(b, ra.left, ra.top);
    }
}

void RecordingHooks::clearingFlash(TileRef first, std::string_view text, TileRef second, bool both)
{
    std::string values = valueText(first);
    // For a single tile nothing is asked of second, since reading the caption of a dead ref would
    // fail the test.
    if (both)
        values += "," + valueText(second);
    record("flash:" + values + ":" + std::string(text));
    if (effects_ != nullptr)
        return effects_->clearingFlash(first, text, second, both);
    const std::uint64_t serial = game_->engine.moveSerial;
    tk_.setCaption(tk_.mainWindow(), text);
    // An overtaken flash returns without restoring the title, so it cannot overwrite one set
    // during the wait.
    for (int wait = 0; wait < kFlashWaits; ++wait)
        if (!waitStillCurrent(kFlashWaitMs, serial))
            return;
    tk_.setCaption(tk_.mainWindow(), texts::kProgramTitle);
}

void RecordingHooks::showPopupMenu()
{
    // No menu opens here, so picks queued on the toolkit stay queued.
    record("popup");
}

void RecordingHooks::offerSettle(bool offered)
{
    tk_.setMenuDisabled(MenuId::Settle, !offered);
}

void RecordingHooks::showResting(TileRef tile, bool resting)
{
    resting_.push_back(valueText(tile) + (resting ? ":on" : ":off"));
}

void RecordingHooks::runWindowSetUp()
{
    record("setup");
    buildBoard(*game_);
    tk_.setCaption(tk_.mainWindow(), texts::kProgramTitle);
}

EngineRig::EngineRig()
{
    // Attaching comes first because set-up builds the board through game_, which is null until
    // then. Clearing at the end drops the "setup" record, so a test's own calls start at index 0.
    hooks.attach(game);
    game.observer = &settlements;
    // The form creates "终止清算" disabled.
    tk.setMenuDisabled(MenuId::Settle, true);
    hooks.runWindowSetUp();
    hooks.clearCalls();
}

TileRef EngineRig::tile(int value) const
{
    return findTileByValue(game, value);
}

Point EngineRig::place(int value) const
{
    const Rect r = tk.geometry(tile(value));
    return {r.left, r.top};
}

int EngineRig::tilesLeft() const
{
    return static_cast<int>(findTiles(game, 1, 100).size());
}

void EngineRig::expectFreshGame() const
{
    EXPECT_EQ(tilesLeft(), kTileCount);
    EXPECT_EQ(game.stats.startTick, 0);
    EXPECT_EQ(game.stats.totalSteps, 0);
    EXPECT_EQ(game.stats.clearingSteps, 0);
    EXPECT_EQ(game.stats.clearedTiles, 0);
    EXPECT_TRUE(tk.menuDisabled(MenuId::Settle));
    EXPECT_EQ(game.position.hundredCooldown(), rules::kFreshHundredCooldown);
}

ClickOutcome EngineRig::click(int value)
{
    const TileRef t = tile(value);
    if (t.isNull()) {
        ADD_FAILURE() << "no tile " << value << " to click";
        return {};
    }
    // The handler writes this local by reference, so dispatchFrom has to run it before returning.
    ClickOutcome outcome;
    tk.dispatchFrom(t, [&] { outcome = onTileClick(game, t); });
    return outcome;
}

void EngineRig::rightClick(int value)
{
    const TileRef t = tile(value);
    if (t.isNull()) {
        ADD_FAILURE() << "no tile " << value << " to right-click";
        return;
    }
    tk.dispatchFrom(t, [&] { onTileRightClick(game, t); });
}

ClickOutcome EngineRig::demoClick(int value)
{
    // Unlike click(), this neither goes through dispatchFrom nor reports a missing tile: the null
    // ref goes to the handler as it is.
    return onDemonstrationClick(game, tile(value));
}

void EngineRig::keepOnly(std::initializer_list<int> values)
{
    for (const TileRef t : findTiles(game, 1, 100))
        if (std::find(values.begin(), values.end(), tileNumber(game, t)) == values.end())
            destroyTile(game, t);
}

void EngineRig::postAfter(std::int64_t delayMs, std::function<void()> action)
{
    tk.postAt(tk.uptimeMs() + delayMs, std::move(action));
}

}  // namespace kalvenor::testing
