#pragma once

// The audio side of the sound player. It lives in a module of its own that is
// loaded at the first clip, so the audio libraries cost nothing at start-up.

#include <cstdint>
#include <span>

namespace kalvenor {

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    virtual void play(std::span<const std::uint8_t> wav) = 0;
    virtual int started() const = 0;
    virtual int alive() const = 0;
};

}  // namespace kalvenor

// The module's one entry point.
#define KALVENOR_SOUND_FACTORY "kalvenor_create_sound_backend"
using KalvenorSoundFactory = kalvenor::SoundBackend* (*)();
