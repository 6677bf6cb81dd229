/*
 * Answers whether a hash was already entered with at least the given budget, by linear probing
 * over two parallel arrays. Lookup and insertion share one probe, and entries are never removed
 * singly, so probe chains stay unbroken.
 */
#include "solver/visited_table.h"

namespace kalvenor::solver {

namespace {

constexpr int kFirstBits = 16;

// Hash 0 marks an empty slot.
std::uint64_t keyOf(std::uint64_t hash)
{
    return hash == 0 ? 1 : hash;
}

}  // namespace

VisitedTable::VisitedTable(int maxBits) : maxBits_(maxBits)
{
    clear();
}

void VisitedTable::clear()
{
    bits_ = kFirstBits;
    keys_.assign(std::size_t{1} << bits_, 0);
    budgets_.assign(keys_.size(), 0);
    used_ = 0;
}

std::size_t VisitedTable::slotOf(std::uint64_t key) const
{
    const std::size_t mask = keys_.size() - 1;
    std::size_t slot = static_cast<std::size_t>(key * 0x9E3779B97F4A7C15ULL >> (64 - bits_)) & mask;
    // Ends because seen keeps three slots in ten empty; yields the key's own slot or the empty one
    // where it belongs.
    while (keys_[slot] != 0 && keys_[slot] != key)
        slot = (slot + 1) & mask;
    return slot;
}

bool VisitedTable::seen(std::uint64_t hash, int budget)
{
    const std::uint64_t key = keyOf(hash);
    std::size_t slot = slotOf(key);
    if (keys_[slot] == key) {
        if (budgets_[slot] >= budget)
            return true;
        budgets_[slot] = static_cast<std::uint16_t>(budget);
        return false;
    }
    // With 65536 slots, the 45876th new key triggers growth. At the cap new keys go unrecorded,
    // while known keys still get their budgets raised above.
    if ((used_ + 1) * 10 > keys_.size() * 7) {
        if (bits_ >= maxBits_)
            return false;
        grow();
        // The slot found before growing belongs to the old layout.
        slot = slotOf(key);
    }
    keys_[slot] = key;
    budgets_[slot] = static_cast<std::uint16_t>(budget);
    ++used_;
    return false;
}

void VisitedTable::grow()
{
    std::vector<std::uint64_t> oldKeys;
    std::vector<std::uint16_t> oldBudgets;
    oldKeys.swap(keys_);
    oldBudgets.swap(budgets_);
    ++bits_;
    keys_.assign(std::size_t{1} << bits_, 0);
    budgets_.assign(keys_.size(), 0);
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
        if (oldKeys[i] == 0)
            continue;
        // Old keys are distinct, so this lands on an empty slot and used_ stays unchanged.
        const std::size_t slot = slotOf(oldKeys[i]);
        keys_[slot] = oldKeys[i];
        budgets_[slot] = oldBudgets[i];
    }
}

}  // namespace kalvenor::solver
