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
// The caption as designed, and dimmed while tile 100 rests.
inline constexpr Colour kCaptionColour{255, 0, 255};
inline constexpr Colour kRestingCaptionColour{215, 175, 215};
// The two tiles of a hint light up green for a moment.
inline constexpr Colour kHintGreen{0, 220, 0};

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
    // Mouse moved over `entered`.
    void onTileHover(TileRef entered);
    void swapBlink();
    void animateSwap();
    void clearingFlash(TileRef first, std::string_view text, TileRef second, bool both);
    Colour randomColour();
    // Tile 100 takes no clicks while it rests: its caption dims meanwhile.
    void showResting(TileRef tile, bool resting);
    // Lights the two tiles of a hinted step up a few times while the title
    // shows `title`, then gives them back their own looks. Ends early when a
    // move or a new game overtakes it. A tile the player selects or lets go
    // meanwhile lights up no more: it shows what the player did.
    void showHint(TileRef first, TileRef second, std::string_view title);

    TileRef hoveredTile;
    SwapMotion motion;

private:
    // A tile of a hint, and whether it waited as the first of a pair when the
    // hint began.
    struct HintedTile {
        TileRef tile;
        bool selectedAtStart = false;
    };
    HintedTile hinted(TileRef tile) const { return {tile, pendingSelection(tile)}; }
    // Lights the tile up unless the player has selected or let it go since.
    void lightUp(const HintedTile& hinted);
    bool pendingSelection(TileRef tile) const;
    void setHintLook(TileRef tile);
    // The look the tile has between moves: selected while it waits as the
    // first of a pair, normal otherwise.
    void restoreOwnLook(TileRef tile);

    Game& game_;
};

}  // namespace kalvenor
