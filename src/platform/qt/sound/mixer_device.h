#pragma once

// The stream the audio sink pulls from: every read is the next stretch of the
// mixer's sum, 16-bit mono samples in the machine's byte order. The stream
// never ends; while no voice sounds it reads as silence, and once it has been
// silent for a while it says so, so that the sink can be paused.

#include <QIODevice>

#include <atomic>
#include <functional>

#include "platform/sound/clip_mixer.h"

namespace kalvenor {

class MixerDevice final : public QIODevice {
public:
    // `onQuiet` runs (queued, outside the read) once the stream has read as
    // silence for `quietMs` after its last voice ended.
    // `voicesNow` is set to the count of sounding voices after every read.
    MixerDevice(ClipMixer& mixer, int quietMs, std::function<void()> onQuiet, std::atomic<int>& voicesNow);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

    // A new voice: the stream is no longer quiet.
    void wake() { quietReported_ = false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    void reportQuietOnce();

    ClipMixer& mixer_;
    std::int64_t quietSamples_;
    std::function<void()> onQuiet_;
    std::atomic<int>& voicesNow_;
    bool quietReported_ = false;
};

}  // namespace kalvenor
