#pragma once

namespace kalvenor {

// The seven sound clips built into the game.
enum class Clip { Cancel, Click, Refuse, Finale, Clear, Swap, Hover };

inline constexpr int kClipCount = 7;

}  // namespace kalvenor
