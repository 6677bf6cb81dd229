// The mixer behind the game's sound: every clip a voice of one sum that is
// never cut short, never clips, and stays bounded. No audio device is needed:
// the mixer is driven sample by sample as the sound server would pull it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sound/clip_cache.h"
#include "platform/sound/clip_mixer.h"
#include "platform/sound/wav_format.h"
#include "ui/clip_data.h"

namespace kalvenor {
namespace {

constexpr int kRate = 44100;
constexpr int kFullScale = 32767;

std::shared_ptr<const MixClip> decoded(Clip clip)
{
    const auto info = parseWav(clipBytes(clip));
    EXPECT_TRUE(info.has_value());
    return decodeClip(*info);
}

int samplesFor(int ms)
{
    return kRate * ms / 1000;
}

// Pulls `count` samples from the mixer and appends them to `out`.
void pull(ClipMixer& mixer, int count, std::vector<std::int16_t>& out)
{
    const std::size_t at = out.size();
    out.resize(at + std::size_t(count));
    mixer.render(std::span<std::int16_t>(out.data() + at, std::size_t(count)));
}

int peakOf(const std::vector<std::int16_t>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

int fullScaleSamples(const std::vector<std::int16_t>& samples)
{
    return int(std::count_if(
        samples.begin(), samples.end(), [](std::int16_t s) { return std::abs(int(s)) >= kFullScale; }));
}

// The last non-silent sample, plus one.
std::size_t soundingLength(const std::vector<std::int16_t>& samples)
{
    const auto last = std::find_if(samples.rbegin(), samples.rend(), [](std::int16_t s) { return s != 0; });
    return std::size_t(samples.rend() - last);
}

// ---- One clip alone -----------------------------------------------------------------

class OneClipAlone : public ::testing::TestWithParam<Clip> {};

// A clip alone is neither shortened nor limited: it lasts its whole length
// at the output rate, and where an output sample falls on a sample of the clip
// it is that sample, read independently from the WAV bytes.
TEST_P(OneClipAlone, PlaysWholeAndUntouched)
{
    const Clip clip = GetParam();
    const auto info = parseWav(clipBytes(clip));
    ASSERT_TRUE(info.has_value());
    ClipMixer mixer;
    ASSERT_TRUE(mixer.start(decodeClip(*info)));
    // One sample at a time, as long as the voice lasts.
    std::vector<std::int16_t> out;
    float lowestGain = 1.0f;
    while (mixer.voices() > 0 && out.size() < std::size_t(samplesFor(5000))) {
        pull(mixer, 1, out);
        lowestGain = std::min(lowestGain, mixer.gain());
    }

    const double step = double(info->sampleRate) / kRate;
    const auto expectedLength = std::size_t(std::ceil(double(info->frames()) / step));
    EXPECT_NEAR(double(out.size()), double(expectedLength), 1.0);
    EXPECT_FLOAT_EQ(lowestGain, 1.0f);

    if (kRate % info->sampleRate != 0)
        return;  // 8000 Hz: no output sample falls on the clip's own
    const int ratio = kRate / info->sampleRate;
    for (std::int64_t i = 0; i < info->frames(); ++i) {
        double source = 0;
        if (info->bitsPerSample == 8) {
            source = (double(info->samples[std::size_t(i)]) - 128.0) / 128.0;
        } else {
            const auto lo = info->samples[std::size_t(i) * 2];
            const auto hi = info->samples[std::size_t(i) * 2 + 1];
            source = double(std::int16_t(std::uint16_t(lo | (hi << 8)))) / 32768.0;
        }
        ASSERT_NEAR(out[std::size_t(i * ratio)], source * kFullScale, 1.0) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SevenClips,
    OneClipAlone,
    ::testing::Values(
        Clip::Cancel, Clip::Click, Clip::Refuse, Clip::Finale, Clip::Clear, Clip::Swap, Clip::Hover),
    [](const auto& info) { return std::string(clipName(info.param)); });

// ---- Overlaps -------------------------------------------------------------------------

// The measured fault: a 19-tile flick in 0.44 s right after a clearing cut the
// chime at 390 ms. Here the chime sounds to its end, and once the last hover
// tick is over it is the chime alone again, sample for sample.
TEST(ClipMixerOverlap, HoverSweepAfterAClearingLeavesTheChimeWhole)
{
    const auto clear = decoded(Clip::Clear);
    const auto hover = decoded(Clip::Hover);
    ClipMixer alone;
    alone.start(clear);
    std::vector<std::int16_t> chime;
    pull(alone, samplesFor(2000), chime);

    ClipMixer mixer;
    std::vector<std::int16_t> out;
    mixer.start(clear);
    pull(mixer, samplesFor(390), out);
    const int tickGap = samplesFor(440) / 19;
    for (int tick = 0; tick < 19; ++tick) {
        ASSERT_TRUE(mixer.start(hover)) << "tick " << tick;
        pull(mixer, tickGap, out);
    }
    pull(mixer, samplesFor(2000) - int(out.size()), out);

    EXPECT_EQ(soundingLength(out), soundingLength(chime));
    // The last tick ends 161 ms after it starts; the limiter lets go soon after.
    const std::size_t chimeAloneFrom = std::size_t(samplesFor(390 + 440 + 161 + 200));
    for (std::size_t i = chimeAloneFrom; i < chime.size(); ++i)
        ASSERT_NEAR(out[i], chime[i], 1.0) << "sample " << i;
}

struct OverlapCase {
    std::string name;
    std::vector<Clip> clips;
    int gapMs;  // between two starts
};

class OverlapNeverClips : public ::testing::TestWithParam<OverlapCase> {};

// Each case clips when summed plainly (shown with a mixer whose ceiling is out
// of reach), and stays below the ceiling through the limiter.
TEST_P(OverlapNeverClips, SumStaysBelowTheCeiling)
{
    const OverlapCase& overlap = GetParam();
    auto play = [&](MixerSettings settings) {
        ClipMixer mixer(settings);
        std::vector<std::int16_t> out;
        for (Clip clip : overlap.clips) {
            EXPECT_TRUE(mixer.start(decoded(clip)));
            pull(mixer, samplesFor(overlap.gapMs), out);
        }
        pull(mixer, samplesFor(4000), out);
        return out;
    };
    MixerSettings plain;
    plain.ceiling = 1e9f;
    EXPECT_GT(fullScaleSamples(play(plain)), 0) << "the case must clip when summed plainly";

    const MixerSettings limited;
    const auto out = play(limited);
    EXPECT_EQ(fullScaleSamples(out), 0);
    EXPECT_LE(peakOf(out), int(std::lround(limited.ceiling * kFullScale)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    OverlapNeverClips,
    ::testing::Values(
        OverlapCase{"two_quick_refusals", {Clip::Refuse, Clip::Refuse}, 60},
        OverlapCase{"three_hover_ticks_together", {Clip::Hover, Clip::Hover, Clip::Hover}, 0},
        OverlapCase{"a_move_over_a_sweep",
                    {Clip::Hover,
                     Clip::Hover,
                     Clip::Click,
                     Clip::Hover,
                     Clip::Swap,
                     Clip::Hover,
                     Clip::Clear,
                     Clip::Hover,
                     Clip::Finale},
                    5},
        OverlapCase{
            "every_clip_at_once",
            {Clip::Cancel, Clip::Click, Clip::Refuse, Clip::Finale, Clip::Clear, Clip::Swap, Clip::Hover},
            0}),
    [](const auto& info) { return info.param.name; });

// After an overlap the gain comes back: a clip that goes on alone is heard at
// its own loudness again within a few release times.
TEST(ClipMixerOverlap, GainRecoversOnceTheOverlapIsOver)
{
    const auto refuse = decoded(Clip::Refuse);
    ClipMixer mixer;
    mixer.start(refuse);
    mixer.start(refuse);
    std::vector<std::int16_t> out;
    pull(mixer, samplesFor(200), out);
    EXPECT_LT(mixer.gain(), 0.9f);
    mixer.start(decoded(Clip::Finale));
    pull(mixer, samplesFor(1142 + 5 * mixer.settings().releaseMs), out);
    EXPECT_GT(mixer.gain(), 0.99f);
}

// ---- Bounded voices ---------------------------------------------------------------------

// A flood of short clips takes at most its share of the voices; the longer
// clips of a move still find room; at the bound a new start is dropped and
// every voice already sounding plays to its end.
TEST(ClipMixerBound, DropsNewStartsAndNeverASoundingVoice)
{
    ClipMixer mixer;
    const MixerSettings& limits = mixer.settings();
    int hoversAccepted = 0;
    for (int i = 0; i < 100; ++i)
        hoversAccepted += mixer.start(decoded(Clip::Hover)) ? 1 : 0;
    EXPECT_EQ(std::size_t(hoversAccepted), limits.maxShortVoices);
    EXPECT_FALSE(mixer.start(decoded(Clip::Click)));

    int longAccepted = 0;
    for (int i = 0; i < 100; ++i)
        longAccepted += mixer.start(decoded(Clip::Clear)) ? 1 : 0;
    EXPECT_EQ(std::size_t(longAccepted), limits.maxVoices - limits.maxShortVoices);
    EXPECT_EQ(mixer.voices(), limits.maxVoices);
    EXPECT_FALSE(mixer.start(decoded(Clip::Finale)));

    // Nothing went: the hover ticks end after 161 ms, the chimes after 1689 ms.
    std::vector<std::int16_t> out;
    pull(mixer, samplesFor(150), out);
    EXPECT_EQ(mixer.voices(), limits.maxVoices);
    pull(mixer, samplesFor(20), out);
    EXPECT_EQ(mixer.voices(), limits.maxVoices - limits.maxShortVoices);
    pull(mixer, samplesFor(1500), out);
    EXPECT_EQ(mixer.voices(), limits.maxVoices - limits.maxShortVoices);
    pull(mixer, samplesFor(30), out);
    EXPECT_EQ(mixer.voices(), 0u);
    EXPECT_TRUE(mixer.start(decoded(Clip::Hover)));
}

// ---- Decoded clips -------------------------------------------------------------------------

TEST(ClipCache, DecodesEachClipOnceAndStaysBounded)
{
    ClipCache cache(3);
    const auto hover = cache.clipFor(clipBytes(Clip::Hover));
    ASSERT_NE(hover, nullptr);
    EXPECT_EQ(cache.clipFor(clipBytes(Clip::Hover)), hover);
    // The same bytes elsewhere are the same clip.
    const std::vector<std::uint8_t> copy(clipBytes(Clip::Hover).begin(), clipBytes(Clip::Hover).end());
    EXPECT_EQ(cache.clipFor(copy), hover);
    EXPECT_EQ(cache.clipFor(clipBytes(Clip::Click)), cache.clipFor(clipBytes(Clip::Click)));
    EXPECT_NE(cache.clipFor(clipBytes(Clip::Click)), hover);

    for (Clip clip : {Clip::Cancel, Clip::Refuse, Clip::Finale, Clip::Clear})
        cache.clipFor(clipBytes(clip));
    EXPECT_EQ(cache.size(), 3u);
    // Evicted, yet the share held here is whole.
    EXPECT_EQ(hover->samples.size(), 1778u);
    EXPECT_NE(cache.clipFor(clipBytes(Clip::Hover)), hover);

    const std::vector<std::uint8_t> notAClip(clipBytes(Clip::Swap).begin(),
                                             clipBytes(Clip::Swap).begin() + 100);
    EXPECT_EQ(cache.clipFor(notAClip), nullptr);
    EXPECT_EQ(cache.clipFor({}), nullptr);
}

}  // namespace
}  // namespace kalvenor
