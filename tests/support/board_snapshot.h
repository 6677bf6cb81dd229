#pragma once

// What the player sees of each live tile, to compare the board before and
// after something that must not touch it.

#include <cstdint>
#include <vector>

#include "engine/game.h"
#include "platform/headless/headless_toolkit.h"

namespace kalvenor::testing {

struct TileState {
    Rect rect;
    BorderStyle border = BorderStyle::ThinSunken;
    GradientStops stops;
    std::uint64_t z = 0;
    friend bool operator==(const TileState&, const TileState&) = default;
};

// Every live tile's state, in value order (dead tiles leave no entry).
std::vector<TileState> boardSnapshot(const Game& game, const HeadlessToolkit& tk);

}  // namespace kalvenor::testing
