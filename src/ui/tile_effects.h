#pragma once

// Tile looks and motion: the selected and hover looks, the swap blink, the
// swap animation and the clearing flash.

#include <string_view>

#include "engine/game.h"

namespace kalvenor {

inline constexpr Colour kYellow{255, 255, 0};
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kBlue{0, 0, 255};
inline constexpr GradientStops kNormalStops{kYellow, kWhite, kYellow};

// Working storage of the swap animation, reused for every swap.
struct SwapMotion {
    Point startA;
    Point startB;
    Point distance;
    Point step;
};

class TileEffects {
public:
    explicit TileEffects(Game& game) : game_(game) {}

    void setTileLook(TileRef tile, bool selected);
    // Mouse moved over the event source's tile.
    void onTileHover();
    void swapBlink();
    void animateSwap();
    void clearingFlash(TileRef first, std::string_view text, TileRef second, bool both);
    Colour randomColour();

    TileRef hoveredTile;
    SwapMotion motion;

private:
    Game& game_;
};

}  // namespace kalvenor
