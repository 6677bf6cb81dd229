/*
 * Finds and inserts value sets by linear probing from a hash of the key; both end at the key's own
 * slot or the first empty one. Entries are only dropped all at once, so no gap can cut a probe
 * short.
 */
#include "solver/value_memo.h"

#include <algorithm>
#include <utility>

namespace kalvenor::solver {

namespace {

constexpr std::size_t kFirstSlots = std::size_t{1} << 16;

std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t hashOf(const ValueMemo::Key& key)
{
    return mix(key.low ^ mix(key.high + 0x9E3779B97F4A7C15ULL) ^ (key.groups + key.rest));
}

}  // namespace

ValueMemo::ValueMemo() : entries_(kFirstSlots) {}

std::size_t ValueMemo::slotOf(const Key& key) const
{
    // Works as a modulus because the size starts as a power of two and only doubles.
    const std::size_t mask = entries_.size() - 1;
    std::size_t slot = static_cast<std::size_t>(hashOf(key)) & mask;
    while (entries_[slot].answer != Answer::Empty && !(entries_[slot].key == key))
        slot = (slot + 1) & mask;
    return slot;
}

const ValueMemo::Entry* ValueMemo::find(const Key& key) const
{
    const Entry& entry = entries_[slotOf(key)];
    return entry.answer == Answer::Empty ? nullptr : &entry;
}

ValueMemo::Entry& ValueMemo::at(const Key& key)
{
    std::size_t slot = slotOf(key);
    if (entries_[slot].answer != Answer::Empty)
        return entries_[slot];
    // Kept at most 70 per cent full, so each probe meets an empty slot: with 65536 slots, the
    // 45876th entry doubles the table. Growing invalidates entries handed out earlier and the slot
    // just found.
    if ((used_ + 1) * 10 > entries_.size() * 7) {
        grow();
        slot = slotOf(key);
    }
    Entry& entry = entries_[slot];
    entry = Entry{};
    entry.key = key;
    entry.answer = Answer::Unsettled;
    ++used_;
    return entry;
}

void ValueMemo::clear()
{
    std::fill(entries_.begin(), entries_.end(), Entry{});
    used_ = 0;
}

void ValueMemo::grow()
{
    std::vector<Entry> old(entries_.size() * 2);
    old.swap(entries_);
    for (const Entry& entry : old) {
        if (entry.answer != Answer::Empty)
            entries_[slotOf(entry.key)] = entry;
    }
}

}  // namespace kalvenor::solver
