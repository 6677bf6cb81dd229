#include "platform/win32/popup_menu.h"

#include <string>

#include "platform/win32/wide_text.h"

namespace kalvenor {

namespace {

constexpr int kTopLevel = 1;
constexpr std::string_view kSeparatorCaption = "-";

// Menu texts are shown as they are: an "&" is no mnemonic here.
std::wstring shown(const std::string& caption)
{
    std::wstring text;
    for (const wchar_t c : toWide(caption)) {
        if (c == L'&')
            text += L'&';
        text += c;
    }
    return text;
}

bool opensSubmenu(const std::vector<MenuEntry>& entries, std::size_t i)
{
    return entries[i].level <= kTopLevel && i + 1 < entries.size() && entries[i + 1].level > kTopLevel;
}

UINT itemFlags(const MenuFlags& flags, MenuId id)
{
    UINT state = MF_STRING;
    if (flags.checked(id))
        state |= MF_CHECKED;
    if (flags.disabled(id))
        state |= MF_GRAYED;
    return state;
}

// The menu and its submenus; destroying the popup destroys them too.
HMENU buildMenu(const std::vector<MenuEntry>& entries, const MenuFlags& flags)
{
    HMENU popup = CreatePopupMenu();
    HMENU submenu = nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& entry = entries[i];
        if (entry.level <= kTopLevel)
            submenu = nullptr;
        HMENU into = submenu ? submenu : popup;
        if (entry.caption == kSeparatorCaption) {
            AppendMenuW(into, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const std::wstring text = shown(entry.caption);
        if (opensSubmenu(entries, i)) {
            submenu = CreatePopupMenu();
            AppendMenuW(popup,
                        itemFlags(flags, entry.id) | MF_POPUP,
                        reinterpret_cast<UINT_PTR>(submenu),
                        text.c_str());
        } else {
            AppendMenuW(into, itemFlags(flags, entry.id), static_cast<UINT_PTR>(entry.id), text.c_str());
        }
    }
    return popup;
}

}  // namespace

MenuId trackPopupMenu(const std::vector<MenuEntry>& entries, const MenuFlags& flags, Point at, HWND owner)
{
    HMENU popup = buildMenu(entries, flags);
    // The owner in front, so that a click elsewhere dismisses the menu (a
    // menu opened from the notification area would stay otherwise).
    SetForegroundWindow(owner);
    const BOOL picked =
        TrackPopupMenuEx(popup,
                         TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON,
                         at.x,
                         at.y,
                         owner,
                         nullptr);
    PostMessageW(owner, WM_NULL, 0, 0);
    DestroyMenu(popup);
    return static_cast<MenuId>(picked);
}

}  // namespace kalvenor
