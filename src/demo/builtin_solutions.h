#pragma once

#include <string_view>
#include <vector>

#include "platform/toolkit.h"

namespace kalvenor {

// The three recorded winning games offered under "成功走法".
inline constexpr int kSolutionCount = 3;

// The step script of solution n (1 to kSolutionCount): its lines joined by
// CR LF, no CR LF after the last. Any other n gives the empty text.
std::string_view solutionScript(int n);

// The menu caption of solution n (UTF-8). Any other n gives the empty text.
std::string_view solutionCaption(int n);

// The menu entries of the solutions, in order, inside "成功走法".
std::vector<MenuEntry> solutionMenuEntries();

// The menu item that replays solution n, and back; MenuId::None and 0 for
// anything else.
MenuId solutionMenuItem(int n);
int solutionNumber(MenuId item);

}  // namespace kalvenor
