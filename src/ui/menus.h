#pragma once

// The popup menu: its tree and the small window commands behind it.

#include <span>
#include <vector>

#include "platform/toolkit.h"
#include "ui/menu_items.h"

namespace kalvenor {

// The two check marks of the menu. The game keeps them; the menu only shows
// them. They are never saved and start clear.
struct MenuChecks {
    bool quietMode = false;
    bool keepOnTop = false;
};

// The children of "文件" in display order, with their captions. The entries
// of the recorded solutions come from their owner and stand inside "成功走法",
// before the help on one's own steps.
std::vector<MenuEntry> menuTree(std::span<const MenuEntry> solutionEntries);
// Sets the initial disabled flags of the form and shows `checks`.
void initMenuStates(Toolkit& tk, const MenuChecks& checks);
// Opens the popup at the cursor plus (3, 3) and returns the item picked.
MenuId trackPopupMenu(Toolkit& tk, const std::vector<MenuEntry>& tree);

void toggleQuietMode(Toolkit& tk, MenuChecks& checks);
void toggleKeepOnTop(Toolkit& tk, MenuChecks& checks);
void showRules(Toolkit& tk);
void showAbout(Toolkit& tk);
void openReleasePage(Toolkit& tk);
void exitGame(Toolkit& tk);

}  // namespace kalvenor
