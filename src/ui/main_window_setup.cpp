#include "ui/main_window_setup.h"

#include <vector>

#include "engine/board.h"
#include "ui/menus.h"
#include "ui/ui_texts.h"

namespace kalvenor {

namespace {

// The window stands this much higher than the screen's exact centre, twice
// over (it is halved with the rest).
constexpr int kCentreLift = 30;

// The tile buildBoard created last (tile 100, bottom right): the board's far
// corner. Null when no tile stands.
TileRef lastTileBuilt(const Game& game)
{
    const std::vector<TileRef> tiles = findTiles(game, 1, kTileCount);
    return tiles.empty() ? TileRef{} : tiles.back();
}

Size frameOf(const Toolkit& tk, Ref window)
{
    const Rect outer = tk.geometry(window);
    const Size client = tk.clientSize(window);
    return {outer.width - client.width, outer.height - client.height};
}

void centreOnScreen(Toolkit& tk, Ref window)
{
    const Rect outer = tk.geometry(window);
    const Point at = centredPosition(tk.screenSize(), {outer.width, outer.height});
    tk.move(window, at.x, at.y);
}

// The rules show once per system: the mark is written first, then the box.
// A store that cannot be written leaves the mark unset, and the rules come
// again at the next set-up.
void firstRunCheck(Toolkit& tk)
{
    if (tk.readSetting(texts::kFirstRunMark) == texts::kFirstRunDone)
        return;
    tk.writeSetting(texts::kFirstRunMark, texts::kFirstRunDone);
    showRules(tk);
}

}  // namespace

Point centredPosition(Size screen, Size window)
{
    // Integer division truncates toward zero, also for a window larger than
    // the screen: (W - w) / 2 = -2.5 gives -2.
    return {(screen.width - window.width) / 2, (screen.height - window.height - kCentreLift) / 2};
}

void setUpMainWindow(Game& game)
{
    Toolkit& tk = game.tk;
    if (tk.quitRequested())
        return;  // the window is gone; nothing left to set up
    const Ref window = tk.mainWindow();
    const Ref stepBox = tk.stepBox();

    // The new board's tile 100 starts free.
    buildBoard(game);
    const TileRef lastTile = lastTileBuilt(game);
    if (!tileExists(game, lastTile))
        return;
    const Rect last = tk.geometry(lastTile);

    // Measured before anything changes in this run.
    const Size frame = frameOf(tk, window);

    tk.move(stepBox, last.left + last.width, 0);

    const Rect box = tk.geometry(stepBox);
    tk.resize(window, box.width + box.left + frame.width, last.height + last.top + frame.height);

    tk.resize(stepBox, box.width, tk.clientSize(window).height);

    centreOnScreen(tk, window);

    firstRunCheck(tk);
    if (tk.quitRequested())
        return;  // the program was ended while the rules were open

    tk.setCaption(window, texts::kProgramTitle);
    tk.setTrayIcon(texts::kTrayTip);
}

}  // namespace kalvenor
