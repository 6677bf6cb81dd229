#pragma once

// The audio side of the sound player. It lives in a module of its own that is
// loaded on the sound thread once the window is up, so the audio libraries
// cost the start-up nothing and never hold up the GUI thread.

#include <cstdint>
#include <span>

namespace kalvenor {

// Every call but the counts is made on the sound thread.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Connects to the sound server ahead of the first clip.
    virtual void prepare() = 0;
    virtual void play(std::span<const std::uint8_t> wav) = 0;
    // Clips started since construction; voices sounding now. Read from any thread.
    virtual int started() const = 0;
    virtual int alive() const = 0;
};

}  // namespace kalvenor

// The module's one entry point.
#define KALVENOR_SOUND_FACTORY "kalvenor_create_sound_backend"
using KalvenorSoundFactory = kalvenor::SoundBackend* (*)();
