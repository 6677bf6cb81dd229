/*
 * Copies the rect, border, gradient stops and z of each tile found for values 1 to kTileCount, so
 * that two snapshots compare with ==.
 */
#include "support/board_snapshot.h"

#include "engine/board.h"

namespace kalvenor::testing {

std::vector<TileState> boardSnapshot(const Game& game, const HeadlessToolkit& tk)
{
    std::vector<TileState> states;
    for (const TileRef tile : findTiles(game, 1, kTileCount)) {
        const HeadlessToolkit::Control* record = tk.find(tile);
        states.push_back({record->rect, record->border, record->stops, record->z});
    }
    return states;
}

}  // namespace kalvenor::testing
