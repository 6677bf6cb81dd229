#pragma once

// The game assembled: state, the window as the engine needs it, the
// demonstration player and the dispatch of the toolkit's events to their
// handlers.

#include <vector>

#include "demo/demo_player.h"
#include "demo/solver_assist.h"
#include "engine/game.h"
#include "platform/toolkit.h"
#include "ui/menus.h"
#include "ui/tile_effects.h"

namespace kalvenor {

class Application final : public ToolkitEvents, public EngineWindow {
public:
    explicit Application(Toolkit& tk);
    ~Application() override;

    // The main window's created event: initial menu states, then the set-up.
    void start();

    Game& game() { return game_; }
    TileEffects& effects() { return effects_; }
    DemoPlayer& player() { return player_; }
    SolverAssist& assist() { return assist_; }
    // The popup menu's entries, with the recorded solutions in their place.
    const std::vector<MenuEntry>& menu() const { return menu_; }
    // Quiet mode and keep-on-top, as the player last set them.
    const MenuChecks& checks() const { return checks_; }

    // Runs the handler of a menu item (what picking it in the popup does).
    void runMenuCommand(MenuId item);
    void onWindowRightClick();
    void onTrayEvent(TrayAction action);

    // ToolkitEvents
    void tileLeftReleased(TileRef tile) override;
    void tileRightReleased(TileRef tile) override;
    void tileMouseMoved(TileRef tile) override;
    void windowRightReleased() override;
    void trayEvent(TrayAction action) override;
    void stepBoxKeyDown(KeyCombination keys) override;
    void buttonClicked(ButtonId button) override;

    // EngineWindow
    void playUnlessQuiet(Clip clip) override;
    void playEvenWhenQuiet(Clip clip) override;
    void setTileLook(TileRef tile, bool selected) override;
    void swapBlink() override;
    void animateSwap() override;
    void clearingFlash(TileRef first, std::string_view text, TileRef second, bool both) override;
    void showPopupMenu() override;
    void offerSettle(bool offered) override;
    void runWindowSetUp() override;
    void showResting(TileRef tile, bool resting) override;
    void gameEnding() override;

private:
    Toolkit& tk_;
    Game game_;
    TileEffects effects_;
    DemoPlayer player_;
    SolverAssist assist_;
    const std::vector<MenuEntry> menu_;
    MenuChecks checks_;
};

}  // namespace kalvenor
