// Reads what the sound server played, as captured from the null sink's
// monitor (raw 16-bit little-endian mono at 44100 Hz, parec --raw), for the
// desktop tests of the game's sound:
//
//   capture_check unclipped CAPTURE       no sample reaches full scale
//   capture_check sounding CAPTURE        something was heard at all
//   capture_check whole CAPTURE CLIP.wav  the clip is in the capture to its
//                                          very end
//
// Prints what it found; exits 0 when the check holds, 1 when it does not,
// 2 when the files cannot be read.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sound/clip_mixer.h"
#include "platform/sound/wav_format.h"

namespace {

using kalvenor::ClipMixer;

constexpr int kRate = 44100;
constexpr int kFullScale = 32767;
constexpr int kWindow = kRate / 100;  // 10 ms
// Below this RMS (of full scale 32767) a window counts as silence.
constexpr double kSilence = 60.0;

std::vector<char> readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::int16_t> readCapture(const char* path)
{
    const std::vector<char> bytes = readFile(path);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            std::int16_t(std::uint16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8)));
    return samples;
}

// The clip as the game plays it alone: through the game's own mixer.
std::vector<std::int16_t> renderClip(const char* path)
{
    const std::vector<char> bytes = readFile(path);
    const auto wav = kalvenor::parseWav({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (!wav)
        return {};
    ClipMixer mixer;
    mixer.start(kalvenor::decodeClip(*wav));
    std::vector<std::int16_t> out;
    while (mixer.voices() > 0) {
        std::int16_t sample = 0;
        mixer.render({&sample, 1});
        out.push_back(sample);
    }
    return out;
}

std::vector<double> envelope(const std::vector<std::int16_t>& samples)
{
    std::vector<double> rms;
    for (std::size_t at = 0; at + kWindow <= samples.size(); at += kWindow) {
        double sum = 0;
        for (std::size_t i = at; i < at + kWindow; ++i)
            sum += double(samples[i]) * double(samples[i]);
        rms.push_back(std::sqrt(sum / kWindow));
    }
    return rms;
}

int checkUnclipped(const std::vector<std::int16_t>& capture)
{
    int peak = 0;
    int fullScale = 0;
    for (std::int16_t s : capture) {
        peak = std::max(peak, std::abs(int(s)));
        fullScale += std::abs(int(s)) >= kFullScale ? 1 : 0;
    }
    std::printf("samples %zu, peak %d, at full scale %d\n", capture.size(), peak, fullScale);
    return fullScale == 0 ? 0 : 1;
}

int checkSounding(const std::vector<std::int16_t>& capture)
{
    const auto rms = envelope(capture);
    const auto loud = std::count_if(rms.begin(), rms.end(), [](double r) { return r > kSilence; });
    std::printf("windows %zu, sounding %ld\n", rms.size(), long(loud));
    return loud > 0 ? 0 : 1;
}

// Finds where the clip's envelope fits the capture's best, then checks the
// last part of the clip (its final 40 %) window by window: a window is heard
// when it comes at least at 70 % of the clip's own loudness (other clips laid
// over it may add to it). A clip cut short is silent from the cut to its end;
// a loaded machine may drop a few windows here and there (the sound thread
// not scheduled within the sink's buffer), so up to a quarter of the windows
// may be missing, which a cut anywhere before the last part exceeds.
int checkWhole(const std::vector<std::int16_t>& capture, const std::vector<std::int16_t>& clip)
{
    const auto heard = envelope(capture);
    const auto own = envelope(clip);
    if (own.empty() || heard.size() < own.size()) {
        std::printf("capture shorter than the clip\n");
        return 1;
    }
    std::size_t bestLag = 0;
    double bestScore = -1;
    for (std::size_t lag = 0; lag + own.size() <= heard.size(); ++lag) {
        double score = 0;
        for (std::size_t i = 0; i < own.size(); ++i)
            score += own[i] * heard[lag + i];
        if (score > bestScore) {
            bestScore = score;
            bestLag = lag;
        }
    }
    const std::size_t from = own.size() * 6 / 10;
    int compared = 0;
    int off = 0;
    for (std::size_t i = from; i < own.size(); ++i) {
        if (own[i] < kSilence * 2)
            continue;
        ++compared;
        const double ratio = heard[bestLag + i] / own[i];
        if (ratio < 0.7) {
            ++off;
            std::printf("  at %zu ms of the clip: heard %.0f, the clip alone %.0f\n",
                        i * 10,
                        heard[bestLag + i],
                        own[i]);
        }
    }
    std::printf("clip found at %zu ms of the capture; %d windows of its end compared, %d off\n",
                bestLag * 10,
                compared,
                off);
    return compared > 10 && off * 4 <= compared ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    const auto capture = readCapture(argv[2]);
    if (capture.empty()) {
        std::printf("nothing captured\n");
        return mode == "unclipped" ? 2 : 1;
    }
    if (mode == "unclipped")
        return checkUnclipped(capture);
    if (mode == "sounding")
        return checkSounding(capture);
    if (mode == "whole" && argc == 4) {
        const auto clip = renderClip(argv[3]);
        return clip.empty() ? 2 : checkWhole(capture, clip);
    }
    return 2;
}
