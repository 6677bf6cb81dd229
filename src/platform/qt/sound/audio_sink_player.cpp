#include "platform/qt/sound/sound_backend.h"

#include <atomic>
#include <memory>

#include "platform/qt/sound/mixed_output.h"
#include "platform/sound/clip_cache.h"

namespace kalvenor {

// The module's sound player: every clip becomes a voice of one mixer that
// feeds one audio sink. Runs on the sound thread only; the counts are read
// from the GUI thread.
class AudioSinkPlayer final : public SoundBackend {
public:
    void prepare() override { output.prepare(); }
    void play(std::span<const std::uint8_t> wav) override;
    int started() const override { return startedCount.load(); }
    int alive() const override { return output.voices(); }

private:
    ClipCache clips;
    MixedOutput output;
    std::atomic<int> startedCount{0};
};

void AudioSinkPlayer::play(std::span<const std::uint8_t> wav)
{
    auto clip = clips.clipFor(wav);
    if (clip && output.start(std::move(clip)))
        ++startedCount;
}

}  // namespace kalvenor

extern "C" Q_DECL_EXPORT kalvenor::SoundBackend* kalvenor_create_sound_backend()
{
    return new kalvenor::AudioSinkPlayer;
}
