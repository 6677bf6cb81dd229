#pragma once

// Qt's complaint about the session's runtime folder stays off the terminal:
// started where XDG_RUNTIME_DIR is not set (a plain terminal login, su, a
// container), Qt says "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting
// to ..." while it sets up the window system, and the game keeps nothing
// there. With KALVENOR_VERBOSE (verbose_diagnostics.h) it is shown as before.

namespace kalvenor {

// Installs the filter once, in front of whatever message handler is in
// place. Call it before the application object: Qt complains while making it.
void quietRuntimeDirWarnings();

}  // namespace kalvenor
