#pragma once

// The game's message box: MessageBoxW with no owner window, an empty title,
// the exclamation icon and the system-modal flag (always on top). With no
// owner, no window of the program is disabled while it waits: the main window
// stays usable, its events handled by the box's own message loop.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit.h"

namespace kalvenor {

// MB_ICONEXCLAMATION with MB_OK, MB_OKCANCEL or MB_YESNO (48, 49, 52), plus
// MB_SYSTEMMODAL (4096).
UINT messageBoxFlags(MessageButtons buttons);

// Cancel, or No for a box that offers No and no Cancel.
MessageAnswer dismissedAnswer(MessageButtons buttons);

// The boxes waiting for an answer, innermost last; the end of the program
// closes them.
class OpenMessageBoxes {
public:
    // Shows the box and waits for its answer.
    MessageAnswer show(std::string_view text, MessageButtons buttons);
    // Brings the innermost open box showing `text` to the front; false when
    // none is open.
    bool raise(std::string_view text) const;
    // Ends every open box without an answer.
    void closeAll();

private:
    struct Open {
        std::string text;
        HWND* window;  // where the waiting call keeps its box's window (null until it is up)
    };
    std::vector<Open> open_;
};

}  // namespace kalvenor
