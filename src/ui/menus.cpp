/*
 * Builds the popup menu as a flat list in which each entry's level number gives its nesting, opens
 * it beside the cursor and carries out the small commands behind it. The check marks belong to the
 * caller's MenuChecks: a toggle flips the flag there first and then copies the flags to the
 * toolkit, so the menu follows the struct and not the other way round. Commands that act on the
 * main window fetch it when they run and test that it still exists.
 */
#include "ui/menus.h"

#include "ui/ui_texts.h"

namespace kalvenor {

namespace {

// The popup opens this far right of and below the cursor.
constexpr int kPopupOffset = 3;

MenuEntry separator(int level)
{
    return {MenuId::Separator, level, "-"};
}

// Both marks are written whichever flag changed, so the toolkit's copy matches the struct after
// each toggle.
void showChecks(Toolkit& tk, const MenuChecks& checks)
{
    tk.setMenuChecked(MenuId::QuietMode, checks.quietMode);
    tk.setMenuChecked(MenuId::KeepOnTop, checks.keepOnTop);
}

}  // namespace

std::vector<MenuEntry> menuTree(std::span<const MenuEntry> solutionEntries)
{
    std::vector<MenuEntry> tree{
        {MenuId::NewGame, 1, "新游戏"},
        {MenuId::Settle, 1, "终止清算"},
        separator(1),
        {MenuId::Rules, 1, "规则..."},
        {MenuId::About, 1, "关于..."},
        {MenuId::ReleasePage, 1, "发布页..."},
        separator(1),
        {MenuId::QuietMode, 1, "安静模式"},
        {MenuId::KeepOnTop, 1, "保持最前"},
        separator(1),
        {MenuId::Solutions, 1, "成功走法"},
    };
    // The recorded entries bring their own levels. With an empty span the submenu still holds the
    // level 2 entries appended next.
    tree.insert(tree.end(), solutionEntries.begin(), solutionEntries.end());
    // The first two entries continue the submenu at level 2; the separator at level 1 after them
    // ends it.
    tree.insert(tree.end(),
                {
                    separator(2),
                    {MenuId::MyStepsHelp, 2, "演示我的步骤..."},
                    separator(1),
                    {MenuId::Exit, 1, "退出"},
                    separator(1),
                    {MenuId::CancelMenu, 1, "取消此菜单"},
                    // The solver's help, a group of its own after the menu's own items.
                    separator(1),
                    {MenuId::Hint, 1, "提示"},
                    {MenuId::AutoComplete, 1, "自动完成"},
                });
    return tree;
}

void initMenuStates(Toolkit& tk, const MenuChecks& checks)
{
    // No game runs yet, so there is nothing to settle.
    tk.setMenuDisabled(MenuId::Settle, true);
    showChecks(tk, checks);
}

MenuId trackPopupMenu(Toolkit& tk, const std::vector<MenuEntry>& tree)
{
    const Point cursor = tk.cursorPos();
    return tk.popupMenu(tree, {cursor.x + kPopupOffset, cursor.y + kPopupOffset});
}

void toggleQuietMode(Toolkit& tk, MenuChecks& checks)
{
    checks.quietMode = !checks.quietMode;
    showChecks(tk, checks);
}

void toggleKeepOnTop(Toolkit& tk, MenuChecks& checks)
{
    checks.keepOnTop = !checks.keepOnTop;
    showChecks(tk, checks);
    // The flag and its check mark have changed by now even if the window is gone; only the call on
    // the window is skipped.
    const Ref window = tk.mainWindow();
    if (tk.exists(window))
        tk.setAlwaysOnTop(window, checks.keepOnTop);
}

void showRules(Toolkit& tk)
{
    tk.showNotice(texts::kRulesText);
}

void showAbout(Toolkit& tk)
{
    tk.showNotice(texts::kAboutText);
}

void openReleasePage(Toolkit& tk)
{
    // Handed to the desktop as an address: no shell, no command line.
    tk.openAddress(texts::kReleasePage);
}

void exitGame(Toolkit& tk)
{
    const Ref window = tk.mainWindow();
    if (tk.exists(window))
        tk.destroy(window);
}

}  // namespace kalvenor
