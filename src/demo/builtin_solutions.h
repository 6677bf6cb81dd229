#pragma once

#include <string_view>
#include <vector>

#include "platform/toolkit.h"
#include "ui/menu_items.h"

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
constexpr MenuId solutionMenuItem(int n)
{
    return n >= 1 && n <= kSolutionCount ? MenuId{static_cast<int>(MenuId::FirstSolution) + n - 1}
                                         : MenuId::None;
}
int solutionNumber(MenuId item);

}  // namespace kalvenor
