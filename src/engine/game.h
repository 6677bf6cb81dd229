#pragma once

// The game's process-wide state, gathered in one object that every handler
// receives. One instance lives as long as the program (or a test).

#include <cstdint>
#include <string_view>

#include "engine/clip.h"
#include "engine/tile_refs.h"
#include "platform/ref.h"
#include "platform/toolkit.h"
#include "rules/position.h"

namespace kalvenor {

// What the move engine needs of the window: looks, effects, sounds, the popup
// menu and its settle item, and the window set-up. The window logic implements it; the engine only
// calls it.
class EngineWindow {
public:
    virtual ~EngineWindow() = default;
    // Plays a clip unless quiet mode is on.
    virtual void playUnlessQuiet(Clip clip) = 0;
    // Plays a clip whatever quiet mode says (the finale of a demonstration).
    virtual void playEvenWhenQuiet(Clip clip) = 0;
    virtual void setTileLook(TileRef tile, bool selected) = 0;
    // Blink selectedTile and clickedTile; waits with events processed.
    virtual void swapBlink() = 0;
    // Glide selectedTile and clickedTile into each other's places; ends with
    // each drawn in the other's place unless a new game overtook the glide.
    virtual void animateSwap() = 0;
    virtual void clearingFlash(TileRef first, std::string_view text, TileRef second, bool both) = 0;
    virtual void showPopupMenu() = 0;
    // The menu offers "终止清算" only while a game runs.
    virtual void offerSettle(bool offered) = 0;
    // Builds the board and fits, centres and titles the main window.
    virtual void runWindowSetUp() = 0;
    // Tile 100 starts or ends its rest: it shows whether it answers clicks.
    virtual void showResting(TileRef tile, bool resting) = 0;
    // The game is being settled or the board reset: whatever still works for
    // the old game (a search for a hint) stops.
    virtual void gameEnding() = 0;
};

// The selection and the tile the hundred rule last disabled.
struct EngineState {
    bool busy = false;
    bool firstSelected = false;
    TileRef selectedTile;
    TileRef clickedTile;
    TileRef hundredTile;
    // Grows at the start of every move's resolution and at every reset of the
    // board. A move (and its effects) whose serial is no longer current has
    // been overtaken by a new game while it waited, and stops touching
    // anything.
    std::uint64_t moveSerial = 0;
};

struct GameStats {
    std::int64_t startTick = 0;  // 0: no game started
    std::int32_t totalSteps = 0;
    std::int32_t clearingSteps = 0;
    std::int32_t clearedTiles = 0;
    // The player asked for help in this game; the settlement says so.
    bool usedHint = false;
    bool usedAutoComplete = false;
};

// Watches what a game reports; the headless replay tool uses it.
class GameObserver {
public:
    virtual ~GameObserver() = default;
    // Called by the settlement after its message was built, before it is shown.
    virtual void settled(const GameStats& stats, int tilesLeft, std::string_view message) = 0;
};

struct Game {
    Game(Toolkit& toolkit, EngineWindow& engineWindow) : tk(toolkit), window(engineWindow) {}

    Toolkit& tk;
    EngineWindow& window;
    // The board as the rules see it, and the tile that draws each live value.
    rules::Position position = rules::Position::empty();
    TileRefs tiles;
    EngineState engine;
    GameStats stats;
    // How many games have been settled (their report shown).
    std::uint64_t settlementCount = 0;
    GameObserver* observer = nullptr;
};

}  // namespace kalvenor
