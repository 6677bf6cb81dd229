#pragma once

// The game's message box: no owner window, an empty title, the exclamation
// icon, always on top. It waits for its answer in a local event loop while
// every other window of the program stays usable.

#include <string_view>

#include <QMessageBox>

namespace kalvenor {

class WaitingMessageBox {
public:
    // `flags`: the button set in the low bits (0 OK, 1 OK/Cancel, 2
    // Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel); the
    // icon and modality bits are implied.
    WaitingMessageBox(std::string_view text, int flags);

    // Shows the box and waits. The answer: 0 OK, 1 Cancel, 2 Abort, 3 Retry,
    // 4 Ignore, 5 Yes, 6 No; a box closed without a button gives what
    // `dismissedAnswer` says.
    // QDialog::done on the box ends the wait without a button.
    int run();
    // Cancel, or No for a box that has No but no Cancel.
    int dismissedAnswer() const;

    QMessageBox& box() { return box_; }

private:
    QMessageBox box_;
    int buttonSet_ = 0;
};

}  // namespace kalvenor
