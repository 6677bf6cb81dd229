#pragma once

#include <string_view>

namespace kalvenor {

// The three recorded winning games offered under "成功走法".
inline constexpr int kSolutionCount = 3;

// The step script of solution n (1 to kSolutionCount): its lines joined by
// CR LF, no CR LF after the last. Any other n gives the empty text.
std::string_view solutionScript(int n);

// The menu caption of solution n (UTF-8). Any other n gives the empty text.
std::string_view solutionCaption(int n);

}  // namespace kalvenor
