/*
 * Keeps one notification-area icon in step with two flags: wanted_ is what the program asked for,
 * shown_ whether the shell took it. The last picture and tip are kept so that restore can add the
 * icon again, which means the icon handle must stay valid until remove or the next show.
 */
#include "platform/win32/tray_icon.h"

#include <algorithm>

#include "platform/win32/wide_text.h"

namespace kalvenor {

namespace {

constexpr UINT kIconId = 1;

}  // namespace

NOTIFYICONDATAW TrayIcon::data(UINT flags) const
{
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof d;
    d.hWnd = window_;
    d.uID = kIconId;
    d.uFlags = flags;
    d.uCallbackMessage = kTrayMessage;
    d.hIcon = icon_;
    // The tip is cut to leave one unit of szTip free; the zeroed struct supplies the closing NUL
    // there.
    const std::size_t length = std::min(tip_.size(), std::size(d.szTip) - 1);
    std::copy_n(tip_.begin(), length, d.szTip);
    return d;
}

void TrayIcon::show(HICON icon, std::string_view tip)
{
    wanted_ = true;
    icon_ = icon;
    tip_ = toWide(tip);
    NOTIFYICONDATAW d = data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    // If the change fails, the icon is added anew instead.
    if (shown_ && Shell_NotifyIconW(NIM_MODIFY, &d))
        return;
    shown_ = Shell_NotifyIconW(NIM_ADD, &d) != FALSE;
}

void TrayIcon::remove()
{
    wanted_ = false;
    if (!shown_)
        return;
    NOTIFYICONDATAW d = data(0);
    Shell_NotifyIconW(NIM_DELETE, &d);
    shown_ = false;
}

void TrayIcon::restore()
{
    if (!wanted_)
        return;
    // Added whatever shown_ says, since a restarted shell no longer holds the icon.
    NOTIFYICONDATAW d = data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    shown_ = Shell_NotifyIconW(NIM_ADD, &d) != FALSE;
}

UINT TrayIcon::taskbarCreatedMessage()
{
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

std::optional<TrayAction> TrayIcon::actionOf(LPARAM lParam)
{
    switch (LOWORD(lParam)) {
    case WM_LBUTTONUP: return TrayAction::LeftRelease;
    case WM_LBUTTONDBLCLK: return TrayAction::LeftDoubleClick;
    case WM_RBUTTONUP: return TrayAction::RightRelease;
    default: return std::nullopt;
    }
}

}  // namespace kalvenor
