#pragma once

// The values alone, with the board's rows and columns forgotten: can the
// live values still be cleared down to the final pair at all? If not, no
// arrangement of the tiles can help, so the search gives the position up.
// Answers are remembered by value set, for as many positions as share it.

#include <cstdint>
#include <unordered_map>

#include "solver/position.h"

namespace kalvenor::solver {

class ValuePlan {
public:
    // Only positions with at most this many live tiles are judged; larger ones
    // are assumed to have a plan.
    explicit ValuePlan(int upTo) : upTo_(upTo) {}

    bool canFinish(const Position& position);

private:
    struct Key {
        std::uint64_t low = 0;   // values 1 … 64
        std::uint64_t high = 0;  // values 65 … 100
        int rest = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const
        {
            return static_cast<std::size_t>((key.low * 0x9E3779B97F4A7C15ULL) ^
                                            (key.high + 0x632BE59BD9B4E019ULL) ^
                                            static_cast<std::uint64_t>(key.rest));
        }
    };

    bool finishes(const Key& key, int liveCount);

    int upTo_;
    std::unordered_map<Key, bool, KeyHash> known_;
};

}  // namespace kalvenor::solver
