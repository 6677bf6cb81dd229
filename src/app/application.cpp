/*
 * Connects the toolkit's events to the game's handlers, and the engine's requests for sounds, tile
 * looks and menus back to the effects and the toolkit. One object serves both directions: it is
 * registered as the toolkit's event receiver and handed to the game as its window. Picks from the
 * popup menu, opened by a right click or from the tray, end in runMenuCommand. The quiet and
 * keep-on-top checks are shared state: menu commands are given them to change, and the sound and
 * tray code reads them.
 */
#include "app/application.h"

#include "demo/builtin_solutions.h"
#include "demo/steps_help.h"
#include "engine/move_engine.h"
#include "engine/settlement.h"
#include "ui/main_window_setup.h"
#include "ui/menus.h"
#include "ui/sounds.h"

namespace kalvenor {

// The members are built in the order the class declares them, each from earlier ones. The game
// gets *this before the rest exists, so its constructor must not call back into the window.
Application::Application(Toolkit& tk)
    : tk_(tk),
      game_(tk, *this),
      effects_(game_),
      player_(game_),
      assist_(game_, effects_, player_),
      menu_(menuTree(solutionMenuEntries()))
{
    // Registered last, when the members that events are forwarded to have been built.
    tk_.setEvents(this);
}

Application::~Application()
{
    // A receiver registered since then stays in place; only this object's own registration is
    // taken back.
    if (tk_.events() == this)
        tk_.setEvents(nullptr);
}

void Application::start()
{
    initMenuStates(tk_, checks_);
    setUpMainWindow(game_);
}

void Application::runMenuCommand(MenuId item)
{
    // A solution number of 0 marks an item that is no recorded solution and goes on to the switch.
    if (const int solution = solutionNumber(item); solution != 0) {
        player_.playScript(solutionScript(solution));
        return;
    }
    // There is no default case, so a compiler that checks switches over enums can report a new
    // MenuId.
    switch (item) {
    case MenuId::NewGame: confirmNewGame(game_); break;
    case MenuId::Settle: settleGame(game_); break;
    case MenuId::Rules: showRules(tk_); break;
    case MenuId::About: showAbout(tk_); break;
    case MenuId::ReleasePage: openReleasePage(tk_); break;
    case MenuId::QuietMode: toggleQuietMode(tk_, checks_); break;
    case MenuId::KeepOnTop: toggleKeepOnTop(tk_, checks_); break;
    case MenuId::MyStepsHelp: showMyStepsHelp(tk_); break;
    case MenuId::Exit: exitGame(tk_); break;
    case MenuId::Hint: assist_.hint(); break;
    case MenuId::AutoComplete: assist_.autoComplete(); break;
    // Picking "取消此菜单", a separator, the submenu itself or nothing runs
    // nothing; the solutions' items ran above.
    case MenuId::None:
    case MenuId::File:
    case MenuId::Solutions:
    case MenuId::CancelMenu:
    case MenuId::FirstSolution: break;
    }
}

void Application::onWindowRightClick()
{
    // Unlike a tile's right click, this one opens the menu even during a move.
    showPopupMenu();
}

void Application::onTrayEvent(TrayAction action)
{
    if (action == TrayAction::LeftRelease) {
        const Ref window = tk_.mainWindow();
        if (!tk_.exists(window))
            return;
        const bool nowVisible = !tk_.visible(window);
        tk_.setVisible(window, nowVisible);
        // Lift a shown window above the others without leaving it on top.
        if (nowVisible && !checks_.keepOnTop) {
            // Skipped under keep-on-top, because the second call would switch off what the player
            // chose.
            tk_.setAlwaysOnTop(window, true);
            tk_.setAlwaysOnTop(window, false);
        }
    } else if (action == TrayAction::RightRelease) {
        showPopupMenu();
    }
}

// ---- ToolkitEvents ----------------------------------------------------------

void Application::tileLeftReleased(TileRef tile)
{
    // A demonstration designates its tiles itself; the user's clicks wait.
    if (player_.active())
        return;
    onTileClick(game_, tile);
}

void Application::tileRightReleased(TileRef tile)
{
    // Passed on during a demonstration too, unlike left clicks and hovering.
    onTileRightClick(game_, tile);
}

void Application::tileMouseMoved(TileRef tile)
{
    if (player_.active())
        return;
    effects_.onTileHover(tile);
}

void Application::windowRightReleased()
{
    onWindowRightClick();
}

void Application::trayEvent(TrayAction action)
{
    onTrayEvent(action);
}

void Application::stepBoxKeyDown(KeyCombination keys)
{
    player_.onStepBoxKeyDown(keys);
}

void Application::buttonClicked(ButtonId button)
{
    player_.onButton(button);
}

// ---- EngineWindow ---------------------------------------------------------

void Application::playUnlessQuiet(Clip clip)
{
    // The check is read at each call, so switching quiet mode affects the very next sound.
    playEffect(tk_, clip, checks_.quietMode);
}

void Application::playEvenWhenQuiet(Clip clip)
{
    playClipEvenWhenQuiet(tk_, clip);
}

void Application::setTileLook(TileRef tile, bool selected)
{
    effects_.setTileLook(tile, selected);
}

void Application::swapBlink()
{
    effects_.swapBlink();
}

void Application::animateSwap()
{
    effects_.animateSwap();
}

void Application::clearingFlash(TileRef first, std::string_view text, TileRef second, bool both)
{
    effects_.clearingFlash(first, text, second, both);
}

void Application::showPopupMenu()
{
    runMenuCommand(trackPopupMenu(tk_, menu_));
}

void Application::offerSettle(bool offered)
{
    tk_.setMenuDisabled(MenuId::Settle, !offered);
}

void Application::runWindowSetUp()
{
    // The second half of start() only: initMenuStates is not run again.
    setUpMainWindow(game_);
}

void Application::showResting(TileRef tile, bool resting)
{
    effects_.showResting(tile, resting);
}

void Application::gameEnding()
{
    assist_.gameEnding();
}

}  // namespace kalvenor
