#include "platform/random_source.h"

#include <utility>

namespace kalvenor {

// The seed holds the clock reading in its low 40 bits (34 years of uptime)
// and the count of reseeds above them. The clock never goes back, so two
// reseeds could share a seed only if 2^24 of them fell within one
// millisecond. One 64-bit seed sets the generator up in a few hundred
// steps, cheap enough for a reseed at every new board of a replay.
void RandomSource::reseed(std::int64_t clockMs)
{
    ++reseeds_;
    constexpr int kClockBits = 40;
    constexpr std::uint64_t kClockMask = (std::uint64_t{1} << kClockBits) - 1;
    const std::uint64_t clock = static_cast<std::uint64_t>(clockMs) & kClockMask;
    unusedSeed_ = (reseeds_ << kClockBits) | clock;
}

int RandomSource::between(int lo, int hi)
{
    if (hi < lo)
        std::swap(lo, hi);
    if (unusedSeed_) {
        generator_.seed(*unusedSeed_);
        unusedSeed_.reset();
    }
    return std::uniform_int_distribution<int>(lo, hi)(generator_);
}

}  // namespace kalvenor
