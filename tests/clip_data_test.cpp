/*
 * Checks the embedded sound clips against a table of figures, and the switch that silences them.
 * Small readers pick the RIFF and chunk fields out of a clip's bytes and turn the data chunk into
 * samples around 0.0; the layout tests compare the fields, the sound tests the level at the start,
 * the end and the peak. The readers leave bounds to their callers, so a test that walks the chunks
 * first asserts that the clip reaches its riffExtent. The quiet-mode tests play through a
 * FakeToolkit and look at the sounds it recorded.
 */
#include "ui/clip_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "support/fake_toolkit.h"
#include "ui/menu_items.h"
#include "ui/sounds.h"

namespace kalvenor {
namespace {

// ---- What each clip file must hold ------------------------------------------

struct ClipFigures {
    Clip clip;
    std::size_t totalBytes;
    std::uint32_t sampleRate;
    std::uint16_t bitsPerSample;
    std::uint32_t dataBytes;
    double durationSeconds;
    bool extendedFormat;      // 18-byte "fmt " with extra size 0, and a "fact" chunk
    std::size_t riffExtent;   // bytes covered by the RIFF chunk, from the file's start
    double quietTailSeconds;  // the clip's end that must be silent (the Qt sink may cut it)
};

// GoogleTest prints a failing row through this, so the report names the clip instead of dumping
// the struct's bytes.
std::ostream& operator<<(std::ostream& os, const ClipFigures& figures)
{
    return os << clipName(figures.clip);
}

// The columns depend on one another. For Cancel, 12 bytes of RIFF header, 8 + 16 of "fmt ", an
// 8-byte data header and 7696 data bytes make the extent of 7740; the other 140 of its 7880 bytes
// are a trailing chunk. Its 7696 samples at 11025 per second last 0.698 s.
const ClipFigures kClipTable[] = {
    {Clip::Cancel, 7880, 11025, 8, 7696, 0.698, false, 7740, 0.15},
    {Clip::Click, 1075, 22050, 8, 1031, 0.047, false, 1075, 0.005},
    {Clip::Refuse, 12632, 11025, 8, 12587, 1.142, false, 12632, 0.15},
    {Clip::Finale, 28074, 8000, 8, 28015, 3.502, true, 28074, 0.15},
    {Clip::Clear, 37310, 22050, 8, 37251, 1.689, true, 37310, 0.15},
    {Clip::Swap, 15920, 22050, 8, 15876, 0.720, false, 15920, 0.15},
    {Clip::Hover, 3600, 11025, 16, 3556, 0.161, false, 3600, 0.005},
};

constexpr std::uint16_t kPcmFormatTag = 1;
constexpr std::size_t kChunkHeaderBytes = 8;
// 10 to the power of -3/20, the amplitude ratio of -3 dB.
constexpr double kMinusThreeDb = 0.7079;    // full scale 1.0
constexpr double kNearSilence = 2.0 / 128;  // two steps of 8-bit audio
constexpr double kAudibleLevel = 0.1;

// ---- Reading a WAV file -------------------------------------------------------

std::uint16_t u16At(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // WAV numbers are little-endian: the bytes 0x22 0x56 give 0x5622, or 22050. The caller must
    // make sure that offset + 1 lies inside the span.
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t u32At(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // The upper half is widened before the shift; as a promoted int, a value of 0x8000 or more
    // would not fit after moving up 16 bits.
    return u16At(bytes, offset) | (static_cast<std::uint32_t>(u16At(bytes, offset + 2)) << 16);
}

std::string idAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + 4));
}

struct Chunk {
    std::string id;
    std::size_t body = 0;  // offset of the chunk's first data byte
    std::uint32_t size = 0;
    std::size_t end() const { return body + size; }
};

// The chunks inside the RIFF chunk, in file order. A chunk whose body runs
// past the RIFF extent fails the test and is cut at the extent.
std::vector<Chunk> riffChunks(std::span<const std::uint8_t> bytes, std::size_t riffEnd)
{
    std::vector<Chunk> chunks;
    std::size_t offset = 12;
    while (offset + kChunkHeaderBytes <= riffEnd) {
        Chunk chunk{idAt(bytes, offset), offset + kChunkHeaderBytes, u32At(bytes, offset + 4)};
        if (chunk.end() > riffEnd) {
            ADD_FAILURE() << "chunk " << chunk.id << " runs past the RIFF chunk";
            chunk.size = static_cast<std::uint32_t>(riffEnd - chunk.body);
        }
        chunks.push_back(chunk);
        // RIFF chunks start at even offsets, and the pad byte after an odd body is not part of its
        // size: a size of 12587 moves on by 12588.
        offset = chunk.end() + (chunk.size % 2);
    }
    return chunks;
}

// Returns a copy of the first match, so the result stays valid when the chunk list was a
// temporary.
std::optional<Chunk> findChunk(const std::vector<Chunk>& chunks, const std::string& id)
{
    auto it = std::find_if(chunks.begin(), chunks.end(), [&](const Chunk& c) { return c.id == id; });
    if (it == chunks.end())
        return std::nullopt;
    return *it;
}

std::vector<std::string> chunkIds(const std::vector<Chunk>& chunks)
{
    std::vector<std::string> ids;
    for (const Chunk& chunk : chunks)
        ids.push_back(chunk.id);
    return ids;
}

// The samples of the "data" chunk, full scale 1.0, silence 0.0.
std::vector<double> decodeSamples(std::span<const std::uint8_t> bytes, const Chunk& data, int bits)
{
    std::vector<double> samples;
    // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1.0 and 255 about 0.992;
    // 16-bit ones are signed with silence at 0.
    if (bits == 8) {
        for (std::size_t i = data.body; i < data.end(); ++i)
            samples.push_back((bytes[i] - 128) / 128.0);
    } else {
        for (std::size_t i = data.body; i + 1 < data.end(); i += 2)
            samples.push_back(static_cast<std::int16_t>(u16At(bytes, i)) / 32768.0);
    }
    return samples;
}

double peakOf(std::span<const double> samples)
{
    double peak = 0.0;
    for (double s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

// ---- Layout ------------------------------------------------------------------

class ClipLayoutTest : public ::testing::TestWithParam<ClipFigures> {
protected:
    std::span<const std::uint8_t> bytes() const { return clipBytes(GetParam().clip); }
    // The clips are mono, so a frame is one sample: 1 byte at 8 bits, 2 at 16.
    std::uint16_t blockAlign() const { return GetParam().bitsPerSample / 8; }
    // Where the RIFF chunk ends without a pad byte. For Refuse that is 12 + 8 + 16 + 0 + 8 + 12587
    // = 12631, one short of its extent of 12632.
    std::size_t unpaddedRiffExtent() const
    {
        const ClipFigures& f = GetParam();
        const std::size_t fmtBytes = f.extendedFormat ? 18 : 16;
        const std::size_t factBytes = f.extendedFormat ? kChunkHeaderBytes + 4 : 0;
        return 12 + kChunkHeaderBytes + fmtBytes + factBytes + kChunkHeaderBytes + f.dataBytes;
    }
    std::vector<Chunk> chunks() const { return riffChunks(bytes(), GetParam().riffExtent); }
    // A missing chunk fails the test without stopping it and gives a Chunk at offset 0 of size 0,
    // from which decodeSamples reads nothing.
    Chunk chunkNamed(const std::string& id) const
    {
        const std::optional<Chunk> chunk = findChunk(chunks(), id);
        EXPECT_TRUE(chunk.has_value()) << "no \"" << id << "\" chunk";
        return chunk.value_or(Chunk{});
    }
};

TEST_P(ClipLayoutTest, FileHasTheTotalSize)
{
    EXPECT_EQ(bytes().size(), GetParam().totalBytes);
}

TEST_P(ClipLayoutTest, RiffHeaderCoversItsExtent)
{
    ASSERT_GE(bytes().size(), GetParam().riffExtent);
    EXPECT_EQ(idAt(bytes(), 0), "RIFF");
    // The size field leaves out its own four bytes and the four of "RIFF": 7732 for an extent of
    // 7740.
    EXPECT_EQ(u32At(bytes(), 4), GetParam().riffExtent - kChunkHeaderBytes);
    EXPECT_EQ(idAt(bytes(), 8), "WAVE");
}

TEST_P(ClipLayoutTest, ChunksComeInOrder)
{
    ASSERT_GE(bytes().size(), GetParam().riffExtent);
    const std::vector<std::string> expected = GetParam().extendedFormat
        ? std::vector<std::string>{"fmt ", "fact", "data"}
        : std::vector<std::string>{"fmt ", "data"};
    EXPECT_EQ(chunkIds(chunks()), expected);
}

TEST_P(ClipLayoutTest, FormatIsMonoPcm)
{
    ASSERT_GE(bytes().size(), GetParam().riffExtent);
    const ClipFigures& f = GetParam();
    const Chunk fmt = chunkNamed("fmt ");
    ASSERT_EQ(fmt.size, f.extendedFormat ? 18u : 16u);
    EXPECT_EQ(u16At(bytes(), fmt.body), kPcmFormatTag);
    EXPECT_EQ(u16At(bytes(), fmt.body + 2), 1) << "channels";
    EXPECT_EQ(u32At(bytes(), fmt.body + 4), f.sampleRate);
    EXPECT_EQ(u32At(bytes(), fmt.body + 8), f.sampleRate * blockAlign()) << "byte rate";
    EXPECT_EQ(u16At(bytes(), fmt.body + 12), blockAlign());
    EXPECT_EQ(u16At(bytes(), fmt.body + 14), f.bitsPerSample);
    if (f.extendedFormat) {
        EXPECT_EQ(u16At(bytes(), fmt.body + 16), 0) << "extra format bytes";
    }
}

TEST_P(ClipLayoutTest, FactChunkCountsTheSamplesOfExtendedFormats)
{
    ASSERT_GE(bytes().size(), GetParam().riffExtent);
    const std::optional<Chunk> fact = findChunk(chunks(), "fact");
    ASSERT_EQ(fact.has_value(), GetParam().extendedFormat);
    if (fact) {
        ASSERT_EQ(fact->size, 4u);
        EXPECT_EQ(u32At(bytes(), fact->body), GetParam().dataBytes / blockAlign());
    }
}

TEST_P(ClipLayoutTest, DataFillsTheRiffChunkUpToItsPadByte)
{
    ASSERT_GE(bytes().size(), GetParam().riffExtent);
    const ClipFigures& f = GetParam();
    // An extent below the unpadded one would make this unsigned difference wrap, and the assertion
    // would catch it. Click has odd data and no pad byte (44 + 1031 = 1075), so the parity check
    // runs one way: a pad demands odd data, but odd data does not demand a pad.
    const std::size_t pad = f.riffExtent - unpaddedRiffExtent();
    ASSERT_LE(pad, 1u) << "the figures leave room for more than a pad byte";
    const Chunk data = chunkNamed("data");
    EXPECT_EQ(data.size, f.dataBytes);
    EXPECT_EQ(data.end() + pad, f.riffExtent);
    if (pad == 1) {
        EXPECT_EQ(f.dataBytes % 2, 1u) << "only odd data is padded";
    }
    // The expectations above do not stop the test, so data.end() may be off here and is checked
    // before it serves as an index.
    if (pad == 1 && data.end() < f.riffExtent) {
        EXPECT_EQ(bytes()[data.end()], 0) << "pad byte";
    }
}

TEST_P(ClipLayoutTest, DurationMatches)
{
    const ClipFigures& f = GetParam();
    const double seconds = static_cast<double>(f.dataBytes / blockAlign()) / f.sampleRate;
    EXPECT_NEAR(seconds, f.durationSeconds, 0.0005);
}

TEST_P(ClipLayoutTest, OnlyOneMetadataChunkFollowsTheRiffChunk)
{
    const ClipFigures& f = GetParam();
    ASSERT_GE(bytes().size(), f.riffExtent);
    const std::size_t trailing = bytes().size() - f.riffExtent;
    if (trailing > 0) {
        ASSERT_GE(trailing, kChunkHeaderBytes);
        EXPECT_EQ(idAt(bytes(), f.riffExtent), "LIST");
        // The size field leaves out the chunk's 8-byte header, so Cancel's 140 trailing bytes need
        // a value of 132.
        EXPECT_EQ(u32At(bytes(), f.riffExtent + 4) + kChunkHeaderBytes, trailing);
    }
}

// ---- Content -----------------------------------------------------------------

class ClipSoundTest : public ClipLayoutTest {
protected:
    // Decodes afresh on each call, so a test that needs a reference or span into the samples must
    // keep the vector in a local.
    std::vector<double> samples() const
    {
        return decodeSamples(bytes(), chunkNamed("data"), GetParam().bitsPerSample);
    }
};

TEST_P(ClipSoundTest, IsAudible)
{
    ASSERT_GE(bytes().size(), GetParam().riffExtent);
    EXPECT_GT(peakOf(samples()), kAudibleLevel);
}

TEST_P(ClipSoundTest, PeaksStayBelowMinusThreeDecibels)
{
    ASSERT_GE(bytes().size(), GetParam().riffExtent);
    EXPECT_LT(peakOf(samples()), kMinusThreeDb);
}

TEST_P(ClipSoundTest, StartsAtSilence)
{
    ASSERT_GE(bytes().size(), GetParam().riffExtent);
    const std::vector<double> s = samples();
    ASSERT_FALSE(s.empty());
    EXPECT_LE(std::abs(s.front()), kNearSilence);
}

TEST_P(ClipSoundTest, EndsInSilence)
{
    ASSERT_GE(bytes().size(), GetParam().riffExtent);
    const std::vector<double> s = samples();
    // With one sample per frame, seconds times rate counts samples: 0.15 * 11025 is cut to 1653.
    // The assertion below is needed because last(tail) must not ask for more than the span holds.
    const auto tail = static_cast<std::size_t>(GetParam().quietTailSeconds * GetParam().sampleRate);
    ASSERT_LT(tail, s.size());
    EXPECT_LE(peakOf(std::span<const double>(s).last(tail)), kNearSilence);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique
// within a suite.
std::string rowName(const ::testing::TestParamInfo<ClipFigures>& info)
{
    return std::string(clipName(info.param.clip));
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipLayoutTest, ::testing::ValuesIn(kClipTable), rowName);
INSTANTIATE_TEST_SUITE_P(Clips, ClipSoundTest, ::testing::ValuesIn(kClipTable), rowName);

TEST(ClipData, EveryClipHasItsOwnBytes)
{
    for (const ClipFigures& a : kClipTable) {
        for (const ClipFigures& b : kClipTable) {
            if (a.clip != b.clip) {
                // Compares addresses, not contents: two clips must not share one array.
                EXPECT_NE(clipBytes(a.clip).data(), clipBytes(b.clip).data())
                    << clipName(a.clip) << " and " << clipName(b.clip);
            }
        }
    }
}

// ---- The quiet-mode gate -----------------------------------------------------

class QuietModeTest : public ::testing::TestWithParam<ClipFigures> {
protected:
    Clip clip() const { return GetParam().clip; }
    void setQuiet(bool quiet) { quiet_ = quiet; }
    void effect() { playEffect(tk, clip(), quiet_); }
    // Requires each recorded sound to be the clip's own array, by address and length; a copy with
    // equal bytes would not pass. A quiet call that still played shows up as a wrong count.
    bool playedOnly(std::size_t count) const
    {
        if (tk.sounds().size() != count)
            return false;
        const std::span<const std::uint8_t> expected = clipBytes(clip());
        return std::all_of(tk.sounds().begin(), tk.sounds().end(), [&](std::span<const std::uint8_t> s) {
            return s.data() == expected.data() && s.size() == expected.size();
        });
    }

    testing::FakeToolkit tk;
    bool quiet_ = false;
};

TEST_P(QuietModeTest, EffectPlaysTheClipWhenNotQuiet)
{
    setQuiet(false);
    effect();
    EXPECT_TRUE(playedOnly(1));
}

TEST_P(QuietModeTest, EffectIsSilentInQuietMode)
{
    setQuiet(true);
    effect();
    EXPECT_TRUE(tk.sounds().empty());
}

TEST_P(QuietModeTest, EffectFollowsQuietModeOnEveryCall)
{
    setQuiet(true);
    effect();
    setQuiet(false);
    effect();
    setQuiet(true);
    effect();
    // One sound from three calls: quiet_ is passed anew each time, and a silenced effect is not
    // made up for later.
    EXPECT_TRUE(playedOnly(1));
}

// Relies on quiet_ starting out false in the new fixture that each test gets.
TEST_P(QuietModeTest, RepeatedEffectsEachPlay)
{
    effect();
    effect();
    EXPECT_TRUE(playedOnly(2));
}

TEST_P(QuietModeTest, DirectPlayIgnoresQuietMode)
{
    setQuiet(true);
    playClipEvenWhenQuiet(tk, clip());
    EXPECT_TRUE(playedOnly(1));
}

INSTANTIATE_TEST_SUITE_P(Clips, QuietModeTest, ::testing::ValuesIn(kClipTable), rowName);

}  // namespace
}  // namespace kalvenor
