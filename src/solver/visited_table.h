#pragma once

// Positions a search has entered, by hash, with the most swap-only steps it
// still had in hand there. Entering again with no more in hand finds nothing
// new. Open addressing; grows up to a cap, then stops taking new entries (the
// search stays right, only slower).

#include <cstdint>
#include <vector>

namespace kalvenor::solver {

class VisitedTable {
public:
    explicit VisitedTable(int maxBits = 24);

    // True when `hash` was entered before with at least `budget` in hand;
    // otherwise records it with `budget` and returns false.
    bool seen(std::uint64_t hash, int budget);
    void clear();
    std::size_t size() const { return used_; }

private:
    void grow();
    std::size_t slotOf(std::uint64_t key) const;

    std::vector<std::uint64_t> keys_;
    std::vector<std::uint16_t> budgets_;
    std::size_t used_ = 0;
    int bits_ = 16;
    int maxBits_;
};

}  // namespace kalvenor::solver
