#pragma once

// A set of position hashes for many small searches one after the other:
// emptied at once by moving to a new stamp instead of wiping its slots. Open
// addressing; once half full it takes no new entries and calls every hash
// not in it new (a search stays right, only slower).

#include <cstdint>
#include <vector>

namespace kalvenor::solver {

class StampedSet {
public:
    explicit StampedSet(int bits) : slots_(std::size_t{1} << bits), bits_(bits) {}

    void clear()
    {
        used_ = 0;
        if (++stamp_ != 0)
            return;
        // The stamps came round: wipe the slots once.
        for (Slot& slot : slots_)
            slot = Slot{};
        stamp_ = 1;
    }

    // True when `hash` was not in the set; it is from now on.
    bool insert(std::uint64_t hash)
    {
        // At most half the slots are taken: the probe meets a free one.
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = static_cast<std::size_t>(hash * 0x9E3779B97F4A7C15ULL >> (64 - bits_));;
             at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.stamp == stamp_ && slot.hash == hash)
                return false;
            if (slot.stamp != stamp_) {
                if (2 * (used_ + 1) <= slots_.size()) {
                    slot = Slot{hash, stamp_};
                    ++used_;
                }
                return true;
            }
        }
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t stamp = 0;
    };

    std::vector<Slot> slots_;
    int bits_;
    std::size_t used_ = 0;
    std::uint32_t stamp_ = 1;
};

}  // namespace kalvenor::solver
