#pragma once

// The one voice of the game's sound: every clip that sounds is a voice of this
// mixer, read from its decoded samples at its own pace and summed into a single
// output stream. A voice costs a few bytes and ends on its own when its clip has
// been read to the end; nothing ever stops it earlier.
//
// The sum goes through a peak limiter, so that overlapping clips never reach
// full scale. The clips peak at 0.35 (hover) to 0.65 (finale) of full scale, so
// any one clip alone passes untouched; only overlaps (two refusals, three hover
// ticks) push the sum past the ceiling, and then the gain drops at once, exactly
// as far as that sample needs, and comes back within a few tens of
// milliseconds. A fixed gain low enough for the worst overlap would make every
// single clip several times quieter.
//
// Plain C++, no Qt: the audio thread owns one mixer and calls it from the
// output device's reads.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/sound/wav_format.h"

namespace kalvenor {

// One clip, decoded once to mono samples in [-1, 1] at its own rate.
struct MixClip {
    int sampleRate = 0;
    std::vector<float> samples;

    std::int64_t durationMs() const;
};

// Decodes a parsed WAV clip: 8-bit unsigned or 16-bit signed, stereo averaged
// to mono.
std::shared_ptr<const MixClip> decodeClip(const WavInfo& wav);

struct MixerSettings {
    int outputRate = 44100;
    // Highest magnitude an output sample may reach, as a fraction of full scale.
    float ceiling = 0.9f;
    // Time for the limiter's gain to recover most of the way (1 - 1/e) after a peak.
    int releaseMs = 40;
    // Live voices at most. A player's fastest sweep keeps about seven hover
    // ticks sounding at once and a move adds at most three longer clips, so the
    // bound is met only by synthetic floods of clips.
    std::size_t maxVoices = 32;
    // Short clips (hover, click) may take only this many voices, so that a flood
    // of them always leaves room for the longer clips of a move.
    std::size_t maxShortVoices = 24;
    std::int64_t shortClipMs = 250;
};

class ClipMixer {
public:
    explicit ClipMixer(MixerSettings settings = {});

    // Starts the clip from its beginning, beside every voice that sounds now.
    // Returns false when the clip is dropped: the voices are at their bound.
    // A sounding voice is never stopped to make room.
    bool start(std::shared_ptr<const MixClip> clip);

    // Writes the next samples of the sum, silence where no voice sounds.
    void render(std::span<std::int16_t> out);

    std::size_t voices() const { return voices_.size(); }
    // Output samples written since the last voice ended (0 while one sounds).
    std::int64_t silentSamples() const { return silentSamples_; }
    float gain() const { return gain_; }
    const MixerSettings& settings() const { return settings_; }

private:
    struct Voice {
        std::shared_ptr<const MixClip> clip;
        double position = 0;  // in the clip's own samples
        double step = 0;      // clip samples per output sample
        bool isShort = false;
    };

    static float sampleAt(const Voice& voice);
    float mixOneSample();
    void dropEndedVoices();
    float limit(float sum);
    std::size_t shortVoices() const;

    MixerSettings settings_;
    std::vector<Voice> voices_;
    float gain_ = 1.0f;
    float releaseCoefficient_ = 0.0f;
    std::int64_t silentSamples_ = 0;
};

}  // namespace kalvenor
