#pragma once

#include <set>

#include "platform/toolkit.h"

namespace kalvenor {

// The popup menu's checked and disabled items. The flags belong to the items,
// not to one showing of the menu: they hold until changed.
class MenuFlags {
public:
    bool checked(MenuId item) const { return checked_.contains(item); }
    void setChecked(MenuId item, bool checked) { set(checked_, item, checked); }
    bool disabled(MenuId item) const { return disabled_.contains(item); }
    void setDisabled(MenuId item, bool disabled) { set(disabled_, item, disabled); }

    // What the menu answers when the player picks `item`: nothing for a
    // disabled item (a separator carries no item, MenuId{}).
    MenuId answerFor(MenuId item) const { return disabled(item) ? MenuId{} : item; }

private:
    static void set(std::set<MenuId>& items, MenuId item, bool on)
    {
        if (on)
            items.insert(item);
        else
            items.erase(item);
    }

    std::set<MenuId> checked_;
    std::set<MenuId> disabled_;
};

}  // namespace kalvenor
