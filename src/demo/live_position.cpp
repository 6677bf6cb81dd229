/*
 * Turns tile geometry into solver cells, and the engine's cooldown counter into the rest tile 100
 * still has.
 */
#include "demo/live_position.h"

#include <algorithm>
#include <array>

#include "engine/board.h"

namespace kalvenor {

namespace {

// Clearings without tile 100 still to come before it takes clicks again.
int hundredRest(const Game& game)
{
    const TileRef hundred = findTileByValue(game, kTileCount);
    if (hundred.isNull() || game.tk.enabled(hundred))
        return 0;
    // A disabled tile 100 reports at least 1, even once the counter reaches kHundredRest; a
    // negative counter is taken as 0.
    return std::max(1, solver::kHundredRest - std::max(0, game.engine.hundredCooldown));
}

}  // namespace

std::optional<solver::Position> livePosition(const Game& game)
{
    std::array<int, solver::kCells> cells{};
    for (const TileRef tile : findTiles(game, 1, kTileCount)) {
        const int cell = cellAt(game.tk.geometry(tile));
        // Empty cells hold 0, so a nonzero entry means two tiles share a cell.
        if (cell < 0 || cells[static_cast<std::size_t>(cell)] != 0)
            return std::nullopt;
        cells[static_cast<std::size_t>(cell)] = tileNumber(game, tile);
    }
    return solver::Position::fromCells(cells, hundredRest(game));
}

}  // namespace kalvenor
