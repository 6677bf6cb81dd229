/*
 * Turns parsed WAV data into mono float clips and mixes the started ones into 16-bit output. For
 * each output sample, render reads and advances the voices, drops those that ended, then limits
 * and scales the sum. start and render share the voice list and the silence counter without a
 * lock, so calls to them must not overlap. The limiter's gain carries over from sample to sample
 * until no voice is left.
 */
#include "platform/sound/clip_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kalvenor {

namespace {

constexpr float kFullScale = 32767.0f;
constexpr float kUnsignedMidpoint = 128.0f;
constexpr float kEightBitScale = 128.0f;
constexpr float kSixteenBitScale = 32768.0f;

float sampleOf(std::span<const std::uint8_t> frame, int bitsPerSample, int channel)
{
    if (bitsPerSample == 8)
        return (float(frame[std::size_t(channel)]) - kUnsignedMidpoint) / kEightBitScale;
    const std::size_t at = std::size_t(channel) * 2;
    // The cast restores the sign: bytes 0x00 0x80 form 0x8000, which becomes -32768 and so -1.0.
    const auto value = std::int16_t(std::uint16_t(frame[at] | (frame[at + 1] << 8)));
    return float(value) / kSixteenBitScale;
}

}  // namespace

std::int64_t MixClip::durationMs() const
{
    if (sampleRate <= 0)
        return 0;
    // Rounds up: 11026 samples at 44100 Hz give 251 ms, just too long for the default short-clip
    // bound.
    return (std::int64_t(samples.size()) * 1000 + sampleRate - 1) / sampleRate;
}

std::shared_ptr<const MixClip> decodeClip(const WavInfo& wav)
{
    auto clip = std::make_shared<MixClip>();
    clip->sampleRate = wav.sampleRate;
    const auto frameSize = std::size_t(wav.bytesPerFrame());
    clip->samples.reserve(std::size_t(wav.frames()));
    for (std::size_t at = 0; at + frameSize <= wav.samples.size(); at += frameSize) {
        const auto frame = wav.samples.subspan(at, frameSize);
        float sum = 0;
        for (int channel = 0; channel < wav.channels; ++channel)
            sum += sampleOf(frame, wav.bitsPerSample, channel);
        clip->samples.push_back(sum / float(wav.channels));
    }
    return clip;
}

ClipMixer::ClipMixer(MixerSettings settings) : settings_(settings)
{
    const double releaseSamples = double(settings_.outputRate) * settings_.releaseMs / 1000.0;
    // With 40 ms at 44100 Hz, 1764 samples shrink the gain's distance from 1 to 1/e; a release of
    // 0 restores it at once.
    releaseCoefficient_ = releaseSamples > 0 ? float(1.0 - std::exp(-1.0 / releaseSamples)) : 1.0f;
    voices_.reserve(settings_.maxVoices);
}

std::size_t ClipMixer::shortVoices() const
{
    return std::size_t(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.isShort; }));
}

bool ClipMixer::start(std::shared_ptr<const MixClip> clip)
{
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0)
        return false;
    const bool isShort = clip->durationMs() <= settings_.shortClipMs;
    if (voices_.size() >= settings_.maxVoices)
        return false;
    if (isShort && shortVoices() >= settings_.maxShortVoices)
        return false;
    // A 22050 Hz clip in a 44100 Hz output advances by 0.5, so each clip sample spans two output
    // samples.
    const double step = double(clip->sampleRate) / double(settings_.outputRate);
    voices_.push_back({std::move(clip), 0.0, step, isShort});
    silentSamples_ = 0;
    return true;
}

// Linear interpolation between the clip's two samples around the position.
float ClipMixer::sampleAt(const Voice& voice)
{
    const auto& samples = voice.clip->samples;
    const auto index = std::size_t(voice.position);
    const float fraction = float(voice.position - double(index));
    const float here = samples[index];
    // The last sample fades towards silence instead of reading past the end.
    const float next = index + 1 < samples.size() ? samples[index + 1] : 0.0f;
    return here + (next - here) * fraction;
}

float ClipMixer::mixOneSample()
{
    float sum = 0;
    for (Voice& voice : voices_) {
        sum += sampleAt(voice);
        voice.position += voice.step;
    }
    // Dropping after the advance keeps each remaining position inside its clip, which sampleAt
    // needs for its index.
    dropEndedVoices();
    return sum;
}

void ClipMixer::dropEndedVoices()
{
    std::erase_if(voices_, [](const Voice& v) { return v.position >= double(v.clip->samples.size()); });
}

// Instant attack: the gain never lets this sample past the ceiling. Release:
// the gain climbs back towards 1 exponentially.
float ClipMixer::limit(float sum)
{
    gain_ += (1.0f - gain_) * releaseCoefficient_;
    const float magnitude = std::fabs(sum);
    // A sum of 1.2 at gain 1 exceeds a ceiling of 0.9, so the gain becomes 0.75 and the output
    // exactly 0.9.
    if (magnitude * gain_ > settings_.ceiling)
        gain_ = settings_.ceiling / magnitude;
    return sum * gain_;
}

void ClipMixer::render(std::span<std::int16_t> out)
{
    for (std::int16_t& sample : out) {
        if (voices_.empty()) {
            gain_ = 1.0f;
            sample = 0;
            ++silentSamples_;
            continue;
        }
        const float limited = limit(mixOneSample());
        sample = std::int16_t(std::lround(std::clamp(limited, -1.0f, 1.0f) * kFullScale));
    }
}

}  // namespace kalvenor
