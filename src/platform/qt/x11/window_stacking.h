#pragma once

// A window's stay-on-top state, changed on the native window that is there.
// Qt re-creates the native window at its next show once the stay-on-top
// flag has changed (and QWidget::setWindowFlags at once): the window would
// blank, lose the keyboard focus and leave its tool windows behind. On X11
// the window manager is asked directly instead, and Qt's flags stay as they
// were created.

class QWidget;

namespace kalvenor {

// Sets or clears the state without activating, moving or re-creating the
// window. A hidden window gets it when it is shown again. A window taken off
// the top stands above the other normal windows, so setting and at once
// clearing the state lifts a window without leaving it on top.
void setStaysOnTop(QWidget* window, bool onTop);
bool staysOnTop(const QWidget* window);
// After the window is shown: the window manager forgets a window's state
// while it is hidden.
void restoreStaysOnTop(QWidget* window);

}  // namespace kalvenor
