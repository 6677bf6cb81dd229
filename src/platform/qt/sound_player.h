#pragma once

// Plays WAV clips from memory: asynchronously, overlapping, silent on failure,
// never blocking the GUI thread, with a bounded number of live players so that
// nothing grows when no audio device answers.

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

    // Plays a copy of `wav` once. Returns at once.
    void play(std::span<const std::uint8_t> wav);
    // Clips started (and not refused) since construction; players alive now.
    int started() const;
    int alive() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kalvenor
