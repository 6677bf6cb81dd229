#include "platform/random_source.h"

#include <utility>

namespace kalvenor {

void RandomSource::reseed(std::int64_t clockMs)
{
    ++reseeds_;
    const auto clock = static_cast<std::uint64_t>(clockMs);
    std::seed_seq seed{static_cast<std::uint32_t>(clock),
                       static_cast<std::uint32_t>(clock >> 32),
                       static_cast<std::uint32_t>(reseeds_),
                       static_cast<std::uint32_t>(reseeds_ >> 32)};
    generator_.seed(seed);
}

int RandomSource::between(int lo, int hi)
{
    if (hi < lo)
        std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(generator_);
}

}  // namespace kalvenor
