#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace kalvenor {

// The toolkits' random numbers: a generator reseeded from the clock. Every
// reseed mixes the clock reading with the count of reseeds before it, so two
// reseeds never use the same seed, not even within one millisecond. Setting
// the generator up waits for the first draw after a reseed: in a replay
// most reseeds (one per cleared tile) are never drawn from.
class RandomSource {
public:
    void reseed(std::int64_t clockMs);
    // A random integer in lo..hi inclusive (either order).
    int between(int lo, int hi);

private:
    std::mt19937_64 generator_;
    std::uint64_t reseeds_ = 0;
    std::optional<std::uint64_t> unusedSeed_;  // the last reseed's, not yet drawn from
};

}  // namespace kalvenor
