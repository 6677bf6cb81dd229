#pragma once

// Whether the window system Qt is about to use can be reached. Without this
// check a missing or wrong display ends in the platform plugin's abort (a core
// dump and a hint to reinstall); with it the game says what is missing.

#include <optional>
#include <string>

namespace kalvenor {

// Nothing when one of the platforms Qt will try can be reached (or when Qt
// will use a platform that needs no display server, such as "offscreen");
// otherwise the one line that tells the player why the game cannot start.
// Reads only the environment and connects to nothing but the display server.
std::optional<std::string> missingGraphicalSession();

}  // namespace kalvenor
