#pragma once

// The rules of a move: selection, the row-and-column rule, the result of a
// swap, clearing, the hundred rule and the final pair.

#include <string>
#include <string_view>

#include "engine/game.h"

namespace kalvenor {

// "01 + 91 = 92", "91 + 11 = 102(2)", "37 + 63 = 100".
std::string equationText(std::string_view firstCaption, std::string_view secondCaption);

// What one call of onTileClick did.
struct ClickOutcome {
    enum class Kind {
        Dropped,    // busy, or nothing to act on
        Selected,   // first tile of a pair selected
        SameTile,   // the selected tile again: the same-tile message
        Refused,    // not on one row or column
        SwapOnly,   // a legal swap whose result tile was already gone
        Cleared,    // a legal swap that cleared the tile of `value`
        Final,      // the final pair: both tiles gone, the game settled
        Abandoned,  // a new game overtook the move during one of its waits
    };
    Kind kind = Kind::Dropped;
    int value = 0;
};

// The player released the left button over `tile`.
ClickOutcome onTileClick(Game& game, TileRef tile);
// A demonstration clicks `tile`: the same move, played silently and without
// the clearing flash; its winning pair sounds even in quiet mode.
ClickOutcome onDemonstrationClick(Game& game, TileRef tile);
// The player released the right button over `tile`.
void onTileRightClick(Game& game, TileRef tile);

}  // namespace kalvenor
