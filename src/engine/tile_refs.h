#pragma once

// The tile that draws each value, and the value each tile draws: the engine's
// one link between the board it decides on and the controls that show it.
// The links are made when the board is built and hold until the next build,
// for a tile keeps its value wherever it moves.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ref.h"
#include "rules/position.h"

namespace kalvenor {

class TileRefs {
public:
    // Forgets every link.
    void clear();
    // Links value `value` (1 … 100) with `tile`.
    void link(int value, TileRef tile);
    // The tile linked with `value`, or the null ref.
    TileRef tile(int value) const;
    // The value linked with `tile`, or 0.
    int value(TileRef tile) const;

private:
    // (key of the tile, value), sorted by key.
    using Entries = std::vector<std::pair<std::uint64_t, int>>;

    void unlinkTile(TileRef tile);
    Entries::const_iterator find(TileRef tile) const;
    static std::uint64_t key(TileRef tile);

    std::array<TileRef, rules::kHundred + 1> byValue_{};
    Entries byTile_;
};

}  // namespace kalvenor
