#pragma once

// Where the demonstration's control window stands: directly under the main
// window, centred on it, and whole inside the work area. Where that place
// runs past the work area (a small screen, a panel along the bottom edge),
// the window moves up or sideways only as far as it must, over the main
// window's lower edge.

#include "platform/toolkit.h"

namespace kalvenor {

// The control window's top left corner, all in outer screen pixels.
Point controlWindowPlace(Rect mainWindow, Size own, Rect workArea);

}  // namespace kalvenor
