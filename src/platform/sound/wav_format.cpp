#include "platform/sound/wav_format.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace kalvenor {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t kRiffHeaderSize = 12;      // "RIFF", size, "WAVE"
constexpr std::size_t kChunkHeaderSize = 8;      // id, size
constexpr std::size_t kPlainFormatSize = 16;     // PCM "fmt " body
constexpr std::size_t kExtendedFormatSize = 18;  // the same with an extra-size field
constexpr std::uint16_t kFormatTagPcm = 1;
constexpr std::uint32_t kMaxSampleRate = 384000;

std::uint16_t readLe16(Bytes bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t readLe32(Bytes bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | (std::uint32_t(bytes[at + 1]) << 8) |
        (std::uint32_t(bytes[at + 2]) << 16) | (std::uint32_t(bytes[at + 3]) << 24);
}

bool hasId(Bytes bytes, std::size_t at, std::string_view id)
{
    return std::equal(id.begin(), id.end(), bytes.begin() + std::ptrdiff_t(at), [](char a, std::uint8_t b) {
        return std::uint8_t(a) == b;
    });
}

// The bytes the RIFF chunk covers after its header; anything after the RIFF
// chunk (trailing metadata) is left out. Empty when there is no RIFF/WAVE header.
std::optional<Bytes> riffBody(Bytes bytes)
{
    if (bytes.size() < kRiffHeaderSize || !hasId(bytes, 0, "RIFF") || !hasId(bytes, 8, "WAVE"))
        return std::nullopt;
    const std::uint64_t declaredEnd = std::uint64_t(readLe32(bytes, 4)) + kChunkHeaderSize;
    const std::size_t end = std::size_t(std::min<std::uint64_t>(declaredEnd, bytes.size()));
    if (end < kRiffHeaderSize)
        return std::nullopt;
    return bytes.subspan(kRiffHeaderSize, end - kRiffHeaderSize);
}

struct Chunks {
    std::optional<Bytes> format;
    std::optional<Bytes> data;
};

// Walks the chunks up to the first "fmt " and the first "data". A chunk whose
// declared size runs past the RIFF chunk makes the whole file invalid.
std::optional<Chunks> findChunks(Bytes body)
{
    Chunks found;
    std::size_t at = 0;
    while (body.size() - at >= kChunkHeaderSize && !(found.format && found.data)) {
        const std::uint32_t size = readLe32(body, at + 4);
        const std::size_t start = at + kChunkHeaderSize;
        if (size > body.size() - start)
            return std::nullopt;
        const Bytes chunk = body.subspan(start, size);
        if (hasId(body, at, "fmt ") && !found.format)
            found.format = chunk;
        else if (hasId(body, at, "data") && !found.data)
            found.data = chunk;
        // Chunks start on even offsets; the pad byte after an odd chunk may be
        // missing at the very end.
        const std::size_t padded = std::size_t(size) + (size & 1u);
        at = std::min(body.size(), start + padded);
    }
    return found;
}

struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};

std::optional<Format> readFormat(Bytes chunk)
{
    if (chunk.size() != kPlainFormatSize && chunk.size() != kExtendedFormatSize)
        return std::nullopt;
    const std::uint16_t tag = readLe16(chunk, 0);
    const std::uint16_t channels = readLe16(chunk, 2);
    const std::uint32_t sampleRate = readLe32(chunk, 4);
    const std::uint16_t blockAlign = readLe16(chunk, 12);
    const std::uint16_t bits = readLe16(chunk, 14);
    if (tag != kFormatTagPcm)
        return std::nullopt;
    if (channels != 1 && channels != 2)
        return std::nullopt;
    if (bits != 8 && bits != 16)
        return std::nullopt;
    if (sampleRate == 0 || sampleRate > kMaxSampleRate)
        return std::nullopt;
    if (blockAlign != channels * bits / 8)
        return std::nullopt;
    return Format{channels, int(sampleRate), bits};
}

}  // namespace

std::optional<WavInfo> parseWav(std::span<const std::uint8_t> bytes)
{
    const auto body = riffBody(bytes);
    if (!body)
        return std::nullopt;
    const auto chunks = findChunks(*body);
    if (!chunks || !chunks->format || !chunks->data)
        return std::nullopt;
    const auto format = readFormat(*chunks->format);
    if (!format)
        return std::nullopt;

    WavInfo info;
    info.channels = format->channels;
    info.sampleRate = format->sampleRate;
    info.bitsPerSample = format->bitsPerSample;
    const std::size_t frameSize = std::size_t(info.bytesPerFrame());
    const Bytes data = *chunks->data;
    info.samples = data.first(data.size() - data.size() % frameSize);
    if (info.samples.empty())
        return std::nullopt;
    return info;
}

}  // namespace kalvenor
