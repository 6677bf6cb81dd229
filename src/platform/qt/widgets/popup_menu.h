#pragma once

// The popup menu, built afresh from the game's menu tree at every opening:
// level-2 entries form a submenu of the level-1 entry before them, "-" is a
// separator, checked items show their check and disabled items are greyed.
// Either mouse button picks an item.

#include <functional>
#include <vector>

#include <QMenu>

#include "platform/toolkit.h"

namespace kalvenor {

class PopupMenu : public QMenu {
    Q_OBJECT

public:
    using ItemFlag = std::function<bool(MenuId)>;

    PopupMenu(const std::vector<MenuEntry>& entries, const ItemFlag& checked, const ItemFlag& disabled);

    // Shows the menu with its top-left corner at `at` (screen pixels) and
    // waits: the item picked, or MenuId{} when the menu was dismissed.
    MenuId run(const QPoint& at);

    // The action of an item (for a submenu, the action that opens it).
    QAction* action(MenuId item) const;
};

}  // namespace kalvenor
