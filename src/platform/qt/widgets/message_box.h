#pragma once

// The game's message box: no owner window, an empty title, the exclamation
// icon, always on top. It waits for its answer in a local event loop while
// every other window of the program stays usable.

#include <string_view>

#include <QMessageBox>

#include "platform/toolkit.h"

namespace kalvenor {

class WaitingMessageBox {
public:
    WaitingMessageBox(std::string_view text, MessageButtons buttons);

    // Shows the box and waits for the button pressed; a box closed without a
    // button gives what `dismissedAnswer` says.
    // QDialog::done on the box ends the wait without a button.
    MessageAnswer run();
    // Cancel, or No for a box that has No but no Cancel.
    MessageAnswer dismissedAnswer() const;
    // While it waits: lifts the box above the other windows and gives it the
    // keyboard, as when it first showed.
    void bringToFront();

    QMessageBox& box() { return box_; }

private:
    QMessageBox box_;
    MessageButtons buttons_;
};

}  // namespace kalvenor
