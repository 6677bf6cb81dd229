#pragma once

// The items of the game's popup menu. Their captions, order and nesting are in
// menuTree; the toolkit keeps each item's checked and disabled flags.

#include "platform/toolkit.h"

namespace kalvenor {

enum class MenuId : int {
    None = 0,
    // A separator line is no item: picking it picks nothing.
    Separator = None,
    File,
    NewGame,
    Settle,
    Rules,
    About,
    ReleasePage,
    QuietMode,
    KeepOnTop,
    Solutions,
    MyStepsHelp,
    Exit,
    CancelMenu,
    Hint,
    AutoComplete,
    // The recorded solutions number their own items from here on.
    FirstSolution,
};

}  // namespace kalvenor
