#pragma once

// A stand-in for the window behind the move engine: it records every call the
// engine makes of it, in order, and does just enough of the real work (looks,
// timed waits with events processed, the swap of places, the title during a
// flash, the board set-up) for the engine's rules to run as in the game.
//
// Records, one string per call:
//   "effect:<clip>"           playUnlessQuiet   ("effect:Click", "effect:Clear")
//   "direct:<clip>"           playEvenWhenQuiet ("direct:Finale")
//   "look:<value>:selected"   setTileLook(t, true), "look:<value>:normal" for false
//   "blink", "animate"        swapBlink, animateSwap
//   "flash:<value>:<text>"    clearingFlash of one tile, "flash:<v1>,<v2>:<text>" of two
//   "popup", "setup"          showPopupMenu, runWindowSetUp
// The blink plays its swap sound through playUnlessQuiet, so "blink" is followed by
// "effect:Swap"; the looks and waits inside an effect are not recorded.
// Given the window's own TileEffects (showWith), the looks and the three
// effects are recorded and then run by it instead of the stand-in.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game.h"
#include "engine/move_engine.h"
#include "support/fake_toolkit.h"
#include "support/settlement_log.h"

namespace kalvenor {

class TileEffects;

// Readable outcomes in test failures.
std::string_view kindName(ClickOutcome::Kind kind);
void PrintTo(ClickOutcome::Kind kind, std::ostream* os);
void PrintTo(const ClickOutcome& outcome, std::ostream* os);

}  // namespace kalvenor

namespace kalvenor::testing {

std::string_view clipName(Clip clip);

class RecordingHooks final : public EngineWindow {
public:
    // Virtual time of the effects' waits. A wait of n ms lasts n + 10 ms.
    static constexpr int kBlinkMs = 3 * 210;
    static constexpr int kAnimationMs = 10 * 30;
    static constexpr int kFlashMs = 9 * 110;

    explicit RecordingHooks(Toolkit& tk) : tk_(tk) {}
    // The game whose engine state the effects read; set once the game exists.
    void attach(Game& game) { game_ = &game; }
    // Looks and effects from now on shown by `effects`, as in the game.
    void showWith(TileEffects& effects) { effects_ = &effects; }

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // How many calls equal `call` exactly.
    int count(std::string_view call) const;
    // How many calls begin with `prefix`.
    int countPrefix(std::string_view prefix) const;

    void playUnlessQuiet(Clip clip) override;
    void playEvenWhenQuiet(Clip clip) override;
    void setTileLook(TileRef tile, bool selected) override;
    void swapBlink() override;
    void animateSwap() override;
    void clearingFlash(TileRef first, std::string_view text, TileRef second, bool both) override;
    void showPopupMenu() override;
    // Not in calls(): sets the settle item's disabled flag as the window does.
    void offerSettle(bool offered) override;
    void runWindowSetUp() override;
    // Not in calls(): tile 100's rests, "100:on" and "100:off", in order.
    void showResting(TileRef tile, bool resting) override;
    const std::vector<std::string>& restingCalls() const { return resting_; }
    void gameEnding() override { ++gameEndings_; }
    int gameEndings() const { return gameEndings_; }

private:
    void record(std::string call) { calls_.push_back(std::move(call)); }
    std::string valueText(TileRef tile) const;
    void applyLook(TileRef tile, bool selected);
    // Waits with events processed; false when the move was overtaken meanwhile
    // (a new game, a settlement) or the program is ending.
    bool waitStillCurrent(int ms, std::uint64_t serial);

    Toolkit& tk_;
    Game* game_ = nullptr;
    TileEffects* effects_ = nullptr;
    std::vector<std::string> calls_;
    std::vector<std::string> resting_;
    int gameEndings_ = 0;
};

// A game on the fake toolkit with a fresh board, the settlement menu item
// disabled as the form creates it, and the recorder empty.
class EngineRig {
public:
    EngineRig();
    EngineRig(const EngineRig&) = delete;
    EngineRig& operator=(const EngineRig&) = delete;

    FakeToolkit tk;
    RecordingHooks hooks{tk};
    Game game{tk, hooks};
    SettlementLog settlements;

    // The live tile of that value, or the null ref.
    TileRef tile(int value) const;
    Point place(int value) const;
    int tilesLeft() const;
    // Expects a game not yet begun on a whole board: counters at zero, the
    // settlement item grayed, tile 100 free.
    void expectFreshGame() const;
    // A left or right click on the tile of `value` by the player.
    ClickOutcome click(int value);
    void rightClick(int value);
    // A demonstration's click: designates the tile, then calls the handler.
    ClickOutcome demoClick(int value);
    // Removes every tile except those named.
    void keepOnly(std::initializer_list<int> values);
    // Runs `action` inside the first event processing at least `delayMs`
    // after now.
    void postAfter(std::int64_t delayMs, std::function<void()> action);
};

}  // namespace kalvenor::testing
