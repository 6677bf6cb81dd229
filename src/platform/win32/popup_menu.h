#pragma once

// The popup menu, built afresh from the game's menu tree at every opening:
// level-2 entries form a submenu of the level-1 entry before them, "-" is a
// separator, checked items carry their check mark and disabled items are
// greyed. TrackPopupMenuEx shows it and waits in its own loop.

#include <windows.h>

#include <vector>

#include "platform/menu_flags.h"
#include "platform/toolkit.h"

namespace kalvenor {

// Shows the menu with its top-left corner at `at` (screen pixels), owned by
// `owner`, and waits: the item picked, or MenuId{} when it was dismissed.
MenuId trackPopupMenu(const std::vector<MenuEntry>& entries, const MenuFlags& flags, Point at, HWND owner);

}  // namespace kalvenor
