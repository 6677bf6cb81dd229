#pragma once

// The seven WAV clips built into the program. Their bytes are generated at
// build time from src/ui/sounds/*.wav and live in read-only data for the whole
// run; they are never loaded from disk and never changed.

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/clip.h"

namespace kalvenor {

// The complete WAV file of `clip`; empty for a value outside the enumeration.
std::span<const std::uint8_t> clipBytes(Clip clip);

// The clip's file stem in src/ui/sounds ("cancel" for Clip::Cancel).
constexpr std::string_view clipName(Clip clip)
{
    switch (clip) {
    case Clip::Cancel: return "cancel";
    case Clip::Click: return "click";
    case Clip::Refuse: return "refuse";
    case Clip::Finale: return "finale";
    case Clip::Clear: return "clear";
    case Clip::Swap: return "swap";
    case Clip::Hover: return "hover";
    }
    return {};
}

}  // namespace kalvenor
