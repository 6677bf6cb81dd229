#pragma once

// The sound server's end of the mixer: one QAudioSink pulling the mixer's sum.
// It lives on the sound thread. The sink is opened when the first clip starts
// (or when asked to get ready), paused once every voice has ended and a little
// silence has followed, so that an idle game wakes up for nothing, and opened
// anew when the sound server went away and may be back.

#include <QObject>

#include <atomic>
#include <chrono>
#include <memory>

#include "platform/sound/clip_mixer.h"

class QAudioSink;

namespace kalvenor {

class MixerDevice;

class MixedOutput final : public QObject {
public:
    MixedOutput();
    ~MixedOutput() override;

    // Opens the sink ahead of the first clip, so that the clip finds it ready.
    void prepare();
    // Starts the clip beside those that sound. False when it cannot sound
    // (no sound server, or the voices are at their bound).
    bool start(std::shared_ptr<const MixClip> clip);
    // Voices sounding now; may be read from any thread.
    int voices() const { return voicesNow_.load(); }

private:
    bool sinkWorks() const;
    bool ensureSink();
    bool openSink();
    void closeSink();
    void pauseWhenQuiet();

    ClipMixer mixer_;
    std::atomic<int> voicesNow_{0};
    std::unique_ptr<MixerDevice> device_;
    std::unique_ptr<QAudioSink> sink_;
    std::chrono::steady_clock::time_point lastOpenAttempt_{};
    bool attempted_ = false;
};

}  // namespace kalvenor
