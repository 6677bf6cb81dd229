#pragma once

// Reads the layout of an in-memory WAV file: RIFF form WAVE with a "fmt "
// chunk and a "data" chunk, uncompressed PCM, one or two channels, 8-bit
// unsigned or 16-bit signed samples. Every size in the file is untrusted:
// nothing outside the given bytes is ever read.

#include <cstdint>
#include <optional>
#include <span>

namespace kalvenor {

struct WavInfo {
    int channels = 0;       // 1 or 2
    int sampleRate = 0;     // frames per second
    int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
    // The sample data, cut to whole frames; a view into the parsed bytes.
    std::span<const std::uint8_t> samples;

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
    std::int64_t frames() const { return std::int64_t(samples.size()) / bytesPerFrame(); }
    // Playing time, rounded up to the next millisecond.
    std::int64_t durationMs() const { return (frames() * 1000 + sampleRate - 1) / sampleRate; }
};

// The clip's format and samples, or nothing when the bytes are not a WAV file
// of the accepted kinds or hold no whole frame.
std::optional<WavInfo> parseWav(std::span<const std::uint8_t> bytes);

}  // namespace kalvenor
