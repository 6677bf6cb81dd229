#pragma once

// The main window's one notification-area icon (Shell_NotifyIconW). Its
// events come to the main window as kTrayMessage; when the shell starts anew
// (the message "TaskbarCreated") the icon is added again.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/toolkit.h"

namespace kalvenor {

inline constexpr UINT kTrayMessage = WM_APP + 1;

class TrayIcon {
public:
    explicit TrayIcon(HWND window) : window_(window) {}
    ~TrayIcon() { remove(); }
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Adds the icon, or replaces its picture and tip.
    void show(HICON icon, std::string_view tip);
    void remove();
    // Adds it again after the shell restarted.
    void restore();
    bool shown() const { return shown_; }
    const std::wstring& tip() const { return tip_; }

    // The message the shell sends when it (re)starts.
    static UINT taskbarCreatedMessage();
    // What the player did, from kTrayMessage's lParam; nothing for other
    // mouse events.
    static std::optional<TrayAction> actionOf(LPARAM lParam);

private:
    NOTIFYICONDATAW data(UINT flags) const;

    HWND window_;
    HICON icon_ = nullptr;
    std::wstring tip_;
    bool shown_ = false;
    bool wanted_ = false;  // asked for and not removed since
};

}  // namespace kalvenor
