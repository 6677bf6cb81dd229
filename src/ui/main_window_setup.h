#pragma once

#include "engine/game.h"

namespace kalvenor {

inline constexpr int kClientWidth = 564;
inline constexpr int kClientHeight = 500;

// (W - w) / 2 and (H - h - 30) / 2, truncated toward zero.
Point centredPosition(Size screen, Size window);

// Builds the board, fits the window around a 564 × 500 client area, centres
// it, shows the rules on a first run, restores the title, restarts the
// hundred rule and sets the notification-area icon.
void setUpMainWindow(Game& game);

}  // namespace kalvenor
