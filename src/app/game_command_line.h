#pragma once

// The game's command line. The game itself takes no arguments; it answers
// --help and --version in the usual manner and refuses everything else, all
// before any window system is touched.

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace kalvenor {

inline constexpr int kExitUsage = 2;

// The exit status when the command line is all there is to do (help,
// version, a refused argument), after writing its answer to `out` or `err`;
// nothing when the game should start.
std::optional<int>
answerGameCommandLine(const std::vector<std::string_view>& args, std::FILE* out, std::FILE* err);

}  // namespace kalvenor
