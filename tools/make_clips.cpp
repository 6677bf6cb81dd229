// Synthesizes the seven sound clips of Kalvenor and writes them as WAV files.
//
//   make_clips <output directory>
//
// Everything is computed: sines and seeded noise shaped by envelopes, so every
// run gives the same bytes. Each clip has a fixed file layout (rate, sample
// width, data size, chunk order, total size) that the game's tests check; the
// sound itself is free. Every clip starts and ends at silence, keeps its peak
// a few dB under full scale, and leaves ~150 ms of silence at its end where it
// is long enough, because the Qt audio sink may cut the last ~160 ms.
//
// Run it by hand after changing a recipe and commit the files it writes into
// src/ui/sounds.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Samples = std::vector<double>;  // one channel, full scale is +-1.0

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// ---- Clip layouts -----------------------------------------------------------

struct ClipLayout;
using Recipe = Samples (*)(const ClipLayout&);

struct ClipLayout {
    std::string_view fileName;
    std::uint32_t sampleRate;
    std::uint16_t bitsPerSample;
    std::uint32_t dataBytes;
    std::uint32_t totalBytes;
    bool extendedFormat;          // 18-byte "fmt " (extra size 0) plus a "fact" chunk
    std::uint32_t trailingBytes;  // metadata after the RIFF chunk, never played
    double peak;                  // loudest sample, as a fraction of full scale
    Recipe recipe;                // what the clip sounds like
};

std::uint16_t blockAlign(const ClipLayout& layout)
{
    return layout.bitsPerSample / 8;
}

std::size_t frameCount(const ClipLayout& layout)
{
    return layout.dataBytes / blockAlign(layout);
}

// ---- Deterministic noise ----------------------------------------------------

class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : state_(seed) {}

    // Uniform in [-1, 1).
    double next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// ---- Envelopes and tones ----------------------------------------------------

// 0 at x <= 0, 1 at x >= 1, a half cosine in between: fades without a click.
double smoothRamp(double x)
{
    if (x <= 0.0)
        return 0.0;
    if (x >= 1.0)
        return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

struct Envelope {
    double attack = 0.005;  // seconds of fade-in
    double decayTau = 0.0;  // exponential decay time constant; 0 holds the level
    double release = 0.02;  // seconds of fade-out at the end of the sound

    double at(double t, double length) const
    {
        double level = smoothRamp(t / attack) * smoothRamp((length - t) / release);
        if (decayTau > 0.0)
            level *= std::exp(-t / decayTau);
        return level;
    }
};

struct Partial {
    double ratio;  // of the tone's frequency
    double gain;
};

struct Tone {
    double start = 0.0;   // seconds into the clip
    double length = 0.1;  // seconds
    double fromHz = 440.0;
    double toHz = 440.0;  // glides exponentially from fromHz
    double gain = 1.0;
    Envelope envelope;
    std::vector<Partial> partials{{1.0, 1.0}};
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // relative frequency swing
};

double toneFrequency(const Tone& tone, double t)
{
    const double progress = std::clamp(t / tone.length, 0.0, 1.0);
    const double glide = tone.fromHz * std::pow(tone.toHz / tone.fromHz, progress);
    return glide * (1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t));
}

// Adds a tone built from its partials; partials too close to the Nyquist
// frequency are left out so nothing folds back.
void addTone(Samples& out, std::uint32_t rate, const Tone& tone)
{
    const double nyquistGuard = 0.45 * rate;
    const auto first = static_cast<std::size_t>(tone.start * rate);
    const auto count = static_cast<std::size_t>(tone.length * rate);
    std::vector<double> phases(tone.partials.size(), 0.0);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double frequency = toneFrequency(tone, t);
        double value = 0.0;
        for (std::size_t p = 0; p < tone.partials.size(); ++p) {
            const double partialHz = frequency * tone.partials[p].ratio;
            if (partialHz >= nyquistGuard)
                continue;
            value += tone.partials[p].gain * std::sin(phases[p]);
            phases[p] = std::fmod(phases[p] + kTwoPi * partialHz / rate, kTwoPi);
        }
        out[first + i] += tone.gain * tone.envelope.at(t, tone.length) * value;
    }
}

// Rich, brassy partials for the fanfare.
std::vector<Partial> brassPartials()
{
    return {{1, 1.0}, {2, 0.7}, {3, 0.5}, {4, 0.35}, {5, 0.25}, {6, 0.18}, {7, 0.12}, {8, 0.08}};
}

// Odd harmonics falling off like a square wave: the buzz of a refusal.
std::vector<Partial> buzzPartials()
{
    std::vector<Partial> partials;
    for (int k = 1; k <= 15; k += 2)
        partials.push_back({static_cast<double>(k), 1.0 / k});
    return partials;
}

// A small bell: a strong fundamental and a few bright overtones.
std::vector<Partial> bellPartials()
{
    return {{1.0, 1.0}, {2.0, 0.45}, {3.0, 0.2}, {4.2, 0.12}, {5.4, 0.06}};
}

// ---- Shaping the whole clip -------------------------------------------------

void normalisePeak(Samples& samples, double peak)
{
    double loudest = 0.0;
    for (double s : samples)
        loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0)
        return;
    for (double& s : samples)
        s *= peak / loudest;
}

// ---- The seven recipes ------------------------------------------------------

// A short, dry click: a burst of noise over a quickly dying 2 kHz ping.
Samples synthClick(const ClipLayout& layout)
{
    const std::uint32_t rate = layout.sampleRate;
    Samples out(frameCount(layout), 0.0);
    const double length = static_cast<double>(out.size()) / rate;
    NoiseSource noise(0x4b41u);
    const Envelope burst{0.0005, 0.0025, 0.010};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        out[i] += 0.6 * burst.at(t, length) * noise.next();
    }
    Tone ping;
    ping.length = length;
    ping.fromHz = ping.toHz = 2000.0;
    ping.envelope = {0.0005, 0.006, 0.010};
    addTone(out, rate, ping);
    return out;
}

// A soft tone sliding down an octave: the selection is let go.
Samples synthCancel(const ClipLayout& layout)
{
    Samples out(frameCount(layout), 0.0);
    Tone fall;
    fall.length = 0.46;
    fall.fromHz = 700.0;
    fall.toHz = 350.0;
    fall.envelope = {0.012, 0.30, 0.16};
    fall.partials = {{1.0, 1.0}, {2.0, 0.2}};
    addTone(out, layout.sampleRate, fall);
    return out;
}

// Two low, rough buzzes: that pair does not go.
Samples synthRefuse(const ClipLayout& layout)
{
    Samples out(frameCount(layout), 0.0);
    for (double start : {0.0, 0.46}) {
        for (double hz : {146.0, 152.0}) {  // the small detune makes it beat
            Tone buzz;
            buzz.start = start;
            buzz.length = 0.38;
            buzz.fromHz = hz;
            buzz.toHz = hz * 0.97;
            buzz.gain = 0.5;
            buzz.envelope = {0.015, 0.0, 0.06};
            buzz.partials = buzzPartials();
            addTone(out, layout.sampleRate, buzz);
        }
    }
    return out;
}

// A brass arpeggio up to the octave, a short echo, and a held major chord.
Samples synthFinale(const ClipLayout& layout)
{
    struct Note {
        double start;
        double length;
        double hz;
    };
    constexpr double G4 = 392.00, C5 = 523.25, E5 = 659.26, G5 = 783.99, C6 = 1046.50;
    const std::array<Note, 6> melody{{
        {0.00, 0.14, G4},
        {0.16, 0.14, C5},
        {0.32, 0.14, E5},
        {0.48, 0.40, G5},
        {0.92, 0.14, E5},
        {1.08, 0.14, G5},
    }};
    Samples out(frameCount(layout), 0.0);
    for (const Note& note : melody) {
        Tone tone;
        tone.start = note.start;
        tone.length = note.length;
        tone.fromHz = tone.toHz = note.hz;
        tone.gain = 0.75;
        tone.envelope = {0.015, 0.0, 0.04};
        tone.partials = brassPartials();
        addTone(out, layout.sampleRate, tone);
    }
    for (double hz : {C5, E5, G5, C6}) {
        Tone chord;
        chord.start = 1.26;
        chord.length = 2.0;
        chord.fromHz = chord.toHz = hz;
        chord.gain = 0.3;
        chord.envelope = {0.02, 1.5, 0.6};
        chord.partials = brassPartials();
        chord.vibratoHz = 5.0;
        chord.vibratoDepth = 0.004;
        addTone(out, layout.sampleRate, chord);
    }
    return out;
}

// Three bell strikes rising through a major chord: a tile is cleared.
Samples synthClear(const ClipLayout& layout)
{
    Samples out(frameCount(layout), 0.0);
    const std::array<std::array<double, 2>, 3> strikes{{{0.00, 1046.50}, {0.09, 1318.51}, {0.18, 1567.98}}};
    for (const auto& [start, hz] : strikes) {
        Tone bell;
        bell.start = start;
        bell.length = 1.30;
        bell.fromHz = bell.toHz = hz;
        bell.gain = 0.6;
        bell.envelope = {0.002, 0.35, 0.30};
        bell.partials = bellPartials();
        addTone(out, layout.sampleRate, bell);
    }
    return out;
}

// Noise through a band-pass whose centre sweeps up and back: two tiles fly past.
Samples synthSwap(const ClipLayout& layout)
{
    const std::uint32_t rate = layout.sampleRate;
    Samples out(frameCount(layout), 0.0);
    constexpr double length = 0.55;
    constexpr double q = 0.5;  // damping of the filter
    const Envelope whoosh{0.20, 0.0, 0.30};
    NoiseSource noise(0x5357u);
    double low = 0.0, band = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        if (t >= length)
            break;
        const double sweep = std::sin(std::numbers::pi * t / length);  // 0 -> 1 -> 0
        const double centreHz = 350.0 * std::pow(3000.0 / 350.0, sweep);
        const double f = 2.0 * std::sin(std::numbers::pi * centreHz / rate);
        const double high = noise.next() - low - q * band;
        band += f * high;
        low += f * band;
        out[i] = whoosh.at(t, length) * band;
    }
    return out;
}

// A tiny high tick, quiet because it can sound many times a second.
Samples synthHover(const ClipLayout& layout)
{
    Samples out(frameCount(layout), 0.0);
    Tone tick;
    tick.length = 0.03;
    tick.fromHz = tick.toHz = 2600.0;
    tick.envelope = {0.0008, 0.005, 0.01};
    addTone(out, layout.sampleRate, tick);
    return out;
}

// ---- The clips ---------------------------------------------------------------

// Figures every clip file must meet, byte for byte.
constexpr std::array<ClipLayout, 7> kLayouts{{
    {"cancel.wav", 11025, 8, 7696, 7880, false, 140, 0.60, synthCancel},
    {"click.wav", 22050, 8, 1031, 1075, false, 0, 0.60, synthClick},
    {"refuse.wav", 11025, 8, 12587, 12632, false, 0, 0.55, synthRefuse},
    {"finale.wav", 8000, 8, 28015, 28074, true, 0, 0.65, synthFinale},
    {"clear.wav", 22050, 8, 37251, 37310, true, 0, 0.62, synthClear},
    {"swap.wav", 22050, 8, 15876, 15920, false, 0, 0.60, synthSwap},
    {"hover.wav", 11025, 16, 3556, 3600, false, 0, 0.35, synthHover},
}};

// ---- WAV bytes --------------------------------------------------------------

class ByteWriter {
public:
    void tag(std::string_view fourCc) { text(fourCc); }
    void text(std::string_view chars) { bytes_.insert(bytes_.end(), chars.begin(), chars.end()); }
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void u16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v & 0xffu));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(static_cast<std::uint16_t>(v & 0xffffu));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void append(const std::vector<std::uint8_t>& more)
    {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
    }
    void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// 8-bit PCM is unsigned around 128; 16-bit is signed little-endian.
std::vector<std::uint8_t> encodePcm(const Samples& samples, std::uint16_t bits)
{
    ByteWriter pcm;
    for (double s : samples) {
        const double clamped = std::clamp(s, -1.0, 1.0);
        if (bits == 8) {
            pcm.u8(static_cast<std::uint8_t>(128 + std::lround(clamped * 127.0)));
        } else {
            const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
            pcm.u16(static_cast<std::uint16_t>(value));
        }
    }
    return pcm.bytes();
}

constexpr std::uint32_t kFmtBytes = 16;
constexpr std::uint32_t kExtendedFmtBytes = 18;
constexpr std::uint32_t kFactBytes = 4;
constexpr std::uint32_t kChunkHeaderBytes = 8;
constexpr std::uint32_t kPcmFormatTag = 1;

std::uint32_t fmtBytes(const ClipLayout& layout)
{
    return layout.extendedFormat ? kExtendedFmtBytes : kFmtBytes;
}

// Bytes of the RIFF chunk without any pad byte after the sample data.
std::uint32_t unpaddedRiffExtent(const ClipLayout& layout)
{
    std::uint32_t extent = kChunkHeaderBytes + 4;  // "RIFF", size, "WAVE"
    extent += kChunkHeaderBytes + fmtBytes(layout);
    if (layout.extendedFormat)
        extent += kChunkHeaderBytes + kFactBytes;
    return extent + kChunkHeaderBytes + layout.dataBytes;
}

// The layout decides whether an odd data chunk is followed by its pad byte.
bool padByteWanted(const ClipLayout& layout)
{
    return layout.totalBytes - layout.trailingBytes > unpaddedRiffExtent(layout);
}

void writeFormatChunk(ByteWriter& out, const ClipLayout& layout)
{
    out.tag("fmt ");
    out.u32(fmtBytes(layout));
    out.u16(kPcmFormatTag);
    out.u16(1);  // mono
    out.u32(layout.sampleRate);
    out.u32(layout.sampleRate * blockAlign(layout));
    out.u16(blockAlign(layout));
    out.u16(layout.bitsPerSample);
    if (layout.extendedFormat)
        out.u16(0);  // no extra format bytes
}

void writeFactChunk(ByteWriter& out, const ClipLayout& layout)
{
    out.tag("fact");
    out.u32(kFactBytes);
    out.u32(static_cast<std::uint32_t>(frameCount(layout)));
}

void writeDataChunk(ByteWriter& out, const ClipLayout& layout, const std::vector<std::uint8_t>& pcm)
{
    out.tag("data");
    out.u32(layout.dataBytes);
    out.append(pcm);
    if (padByteWanted(layout))
        out.u8(0);
}

// One INFO subchunk holding a NUL-terminated text padded with NULs to `bytes`.
void writeInfoText(ByteWriter& out, std::string_view id, std::string_view text, std::size_t bytes)
{
    out.tag(id);
    out.u32(static_cast<std::uint32_t>(bytes));
    out.text(text);
    out.zeros(bytes - text.size());
}

std::size_t paddedTextBytes(std::string_view text)
{
    return (text.size() + 2) & ~std::size_t{1};
}

// A LIST/INFO block of exactly `total` bytes naming the game and the clip;
// the comment is padded with NULs to fill the block.
bool writeInfoBlock(ByteWriter& out, std::size_t total, std::string_view clipName)
{
    constexpr std::string_view software = "Kalvenor";
    constexpr std::string_view comment = "Selection cancelled";
    const std::size_t fixed =
        kChunkHeaderBytes + 4 + 3 * kChunkHeaderBytes + paddedTextBytes(software) + paddedTextBytes(clipName);
    if (total < fixed + paddedTextBytes(comment) || (total - fixed) % 2 != 0)
        return false;
    out.tag("LIST");
    out.u32(static_cast<std::uint32_t>(total - kChunkHeaderBytes));
    out.tag("INFO");
    writeInfoText(out, "ISFT", software, paddedTextBytes(software));
    writeInfoText(out, "INAM", clipName, paddedTextBytes(clipName));
    writeInfoText(out, "ICMT", comment, total - fixed);
    return true;
}

bool buildWav(const ClipLayout& layout, const std::vector<std::uint8_t>& pcm, ByteWriter& out)
{
    const std::uint32_t riffExtent = unpaddedRiffExtent(layout) + (padByteWanted(layout) ? 1 : 0);
    out.tag("RIFF");
    out.u32(riffExtent - kChunkHeaderBytes);
    out.tag("WAVE");
    writeFormatChunk(out, layout);
    if (layout.extendedFormat)
        writeFactChunk(out, layout);
    writeDataChunk(out, layout, pcm);
    if (out.size() != riffExtent)
        return false;
    if (layout.trailingBytes > 0) {
        const std::string_view stem = layout.fileName.substr(0, layout.fileName.find('.'));
        if (!writeInfoBlock(out, layout.trailingBytes, stem))
            return false;
    }
    return out.size() == layout.totalBytes;
}

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

bool makeClip(const ClipLayout& layout, const std::filesystem::path& directory)
{
    Samples samples = layout.recipe(layout);
    normalisePeak(samples, layout.peak);
    const std::vector<std::uint8_t> pcm = encodePcm(samples, layout.bitsPerSample);
    ByteWriter wav;
    if (pcm.size() != layout.dataBytes || !buildWav(layout, pcm, wav)) {
        std::cerr << layout.fileName << ": layout does not add up\n";
        return false;
    }
    const std::filesystem::path path = directory / layout.fileName;
    if (!writeFile(path, wav.bytes())) {
        std::cerr << path.string() << ": cannot write\n";
        return false;
    }
    std::cout << path.string() << ": " << wav.size() << " bytes, " << layout.sampleRate << " Hz, "
              << layout.bitsPerSample << " bit, " << frameCount(layout) << " samples\n";
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_clips <output directory>\n";
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    bool ok = true;
    for (const ClipLayout& layout : kLayouts)
        ok = makeClip(layout, directory) && ok;
    return ok ? 0 : 1;
}
