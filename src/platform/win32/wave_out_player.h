#pragma once

// Plays WAV clips from memory through waveOut: every clip is a voice of the
// game's clip mixer, whose sum a feeding thread writes into a ring of output
// buffers. Clips overlap, none is cut short, the limiter keeps the sum below
// full scale. Playing costs the GUI thread one look-up of the decoded clip;
// a clip that is no WAV file, or a system without an audio device, is silent.

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/sound/clip_cache.h"
#include "platform/sound/clip_mixer.h"

namespace kalvenor {

class WaveOutPlayer {
public:
    WaveOutPlayer();
    ~WaveOutPlayer();
    WaveOutPlayer(const WaveOutPlayer&) = delete;
    WaveOutPlayer& operator=(const WaveOutPlayer&) = delete;

    void play(std::span<const std::uint8_t> wav);
    // Clips started since construction.
    int started() const { return started_; }

private:
    struct Buffer {
        WAVEHDR header{};
        std::vector<std::int16_t> samples;
    };

    bool ensureOpen();
    void close();
    void feed(std::stop_token stop);
    void refill(Buffer& buffer);

    ClipCache cache_;
    std::mutex mixerMutex_;
    ClipMixer mixer_;
    HWAVEOUT device_ = nullptr;
    HANDLE bufferDone_ = nullptr;
    std::array<Buffer, 6> buffers_;
    std::jthread feeder_;
    std::chrono::steady_clock::time_point lastOpenAttempt_{};
    bool attempted_ = false;
    int started_ = 0;
};

}  // namespace kalvenor
