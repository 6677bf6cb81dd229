/*
 * Builds a menu from a flat list of levelled entries in one pass, then shows it and turns the
 * picked action back into an id. The id travels as an int in each action's data: the constructor
 * stores it, and run and action read it back.
 */
#include "platform/qt/widgets/popup_menu.h"

#include <QAction>

namespace kalvenor {

namespace {

constexpr int kTopLevel = 1;
const std::string kSeparatorCaption = "-";

// Menu texts are shown as they are: an "&" is no mnemonic here.
QString shown(const std::string& caption)
{
    QString text = QString::fromStdString(caption);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

bool opensSubmenu(const std::vector<MenuEntry>& entries, std::size_t i)
{
    return entries[i].level <= kTopLevel && i + 1 < entries.size() && entries[i + 1].level > kTopLevel;
}

}  // namespace

PopupMenu::PopupMenu(const std::vector<MenuEntry>& entries, const ItemFlag& checked, const ItemFlag& disabled)
{
    QMenu* submenu = nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& entry = entries[i];
        // A level-1 entry, even a separator, ends the open submenu: with levels 1, 2, 2, 1 the
        // middle two go into the first entry's submenu and the last returns to the menu itself.
        if (entry.level <= kTopLevel)
            submenu = nullptr;
        QMenu* into = submenu ? submenu : this;
        if (entry.caption == kSeparatorCaption) {
            into->addSeparator();
            continue;
        }
        QAction* item = nullptr;
        if (opensSubmenu(entries, i)) {
            submenu = addMenu(shown(entry.caption));
            item = submenu->menuAction();
        } else {
            item = into->addAction(shown(entry.caption));
        }
        item->setData(static_cast<int>(entry.id));
        if (checked(entry.id)) {
            item->setCheckable(true);
            item->setChecked(true);
        }
        item->setEnabled(!disabled(entry.id));
    }
}

MenuId PopupMenu::run(const QPoint& at)
{
    QAction* picked = exec(at);
    if (!picked)
        return MenuId{};
    bool isItem = false;
    const int id = picked->data().toInt(&isItem);
    return isItem ? static_cast<MenuId>(id) : MenuId{};
}

QAction* PopupMenu::action(MenuId item) const
{
    // The search is recursive, so it also reaches items inside submenus. Separators hold no data
    // and must be skipped, since toInt would give 0 for them.
    for (QAction* a : findChildren<QAction*>())
        if (a->data().isValid() && a->data().toInt() == static_cast<int>(item))
            return a;
    return nullptr;
}

}  // namespace kalvenor
