#pragma once

// A normal run of the game prints nothing on the terminal. The complaints of
// Qt, the sound server and the desktop's helpers are shown only when the
// environment variable KALVENOR_VERBOSE is set to anything but "0" or the
// empty text.

namespace kalvenor {

bool diagnosticsWanted();

}  // namespace kalvenor
