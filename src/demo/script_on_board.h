#pragma once

// A step script played on the rules' board alone, with the demonstration's
// meaning: a line that names no tile is skipped (the prompt answered "go
// on"), each line is two clicks, a tile named twice stays selected and pairs
// with the next line's first tile, and the final pair ends the script. No
// window, no tiles, no waits: what kalvenor-solve starts its search from.

#include <string_view>

#include "rules/position.h"

namespace kalvenor {

struct ScriptOnBoard {
    rules::Position board = rules::Position::fresh();
    // The value waiting as the first of a pair when the lines ended, or 0.
    int selected = 0;
};

// Plays `scriptGbk` from a fresh board.
ScriptOnBoard playScriptOnBoard(std::string_view scriptGbk);

}  // namespace kalvenor
