#pragma once

// Plays WAV clips from memory: asynchronously, overlapping, silent on failure,
// never blocking the GUI thread. All audio work (loading the audio module,
// talking to the sound server, mixing) runs on a sound thread of its own;
// playing a clip costs the GUI thread one copy of its bytes and one posted call.

#include <cstdint>
#include <memory>
#include <span>

namespace kalvenor {

class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Loads the audio module and connects to the sound server on the sound
    // thread, so that the first clip finds everything ready. Returns at once.
    void prepare();
    // Plays a copy of `wav` once. Returns at once.
    void play(std::span<const std::uint8_t> wav);
    // Clips started (and not refused) since construction; voices sounding now.
    // Both are counted on the sound thread, so they trail play() a little.
    int started() const;
    int alive() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kalvenor
