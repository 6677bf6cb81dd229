#pragma once

// The numbers the classic desktop API gives the seam's values: the flags the
// game's message boxes are opened with and the answers they give, the codes of
// the notification-area icon's events, and the key code and modifier state of
// Ctrl+B. The game passes none of these numbers around; they stand here, in
// one place, for whoever needs to speak that API. The step box recognises
// Ctrl+B through them.

#include "platform/toolkit.h"

namespace kalvenor::desktop {

inline constexpr int kIconExclamation = 48;
inline constexpr int kSystemModal = 4096;

// A box's flags: its button set, the exclamation icon, system-modal.
constexpr int messageBoxFlags(MessageButtons buttons)
{
    int set = 0;
    switch (buttons) {
    case MessageButtons::Ok: set = 0; break;
    case MessageButtons::OkCancel: set = 1; break;
    case MessageButtons::YesNo: set = 4; break;
    }
    return set | kIconExclamation | kSystemModal;
}

constexpr int answerCode(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return 0;
    case MessageAnswer::Cancel: return 1;
    case MessageAnswer::Yes: return 5;
    case MessageAnswer::No: return 6;
    }
    return -1;
}

constexpr int trayCode(TrayAction action)
{
    switch (action) {
    case TrayAction::LeftRelease: return 1;
    case TrayAction::LeftDoubleClick: return 2;
    case TrayAction::RightRelease: return 3;
    }
    return 0;
}

// A key as the desktop reports it: the virtual-key code (a letter's is its
// upper-case character code) and the modifier state, 1 Ctrl + 2 Shift + 4 Alt,
// each counted only when the key pressed is not that modifier itself.
struct KeyCode {
    int virtualKey = 0;
    int modifiers = 0;
    friend constexpr bool operator==(KeyCode, KeyCode) = default;
};

inline constexpr int kModifierCtrl = 1;
inline constexpr int kModifierShift = 2;
inline constexpr int kModifierAlt = 4;

constexpr KeyCode keyCode(KeyCombination keys)
{
    switch (keys) {
    case KeyCombination::CtrlB: return {'B', kModifierCtrl};
    }
    return {};
}

}  // namespace kalvenor::desktop
