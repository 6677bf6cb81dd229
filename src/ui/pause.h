#pragma once

#include "platform/toolkit.h"

namespace kalvenor {

// Waits about `ms` milliseconds in 10 ms slices, processing pending UI events
// after each slice. A negative or zero wait returns at once. Ends early once
// the program is winding down.
void pauseWithEvents(Toolkit& tk, int ms);

}  // namespace kalvenor
