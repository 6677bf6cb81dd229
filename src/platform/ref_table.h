#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ref.h"

namespace kalvenor {

// The toolkit's record of every live window and control, found by its Ref.
// Window ids and control ids come from two counters and are never reused, so
// a stale Ref never finds a later control. A window's own record has control
// id 0; its controls follow it in creation order.
//
// The records are kept in one vector sorted by key, each record on the heap
// of its own: finding one is a binary search over adjacent keys, and a record
// stays where it is until it is erased, whatever else comes and goes.
template <typename Record>
class RefTable {
public:
    Ref addWindow(Record record)
    {
        const Ref ref{nextWindowId_++, 0};
        insert(ref, std::move(record));
        return ref;
    }

    Ref addControl(std::uint32_t window, Record record)
    {
        const Ref ref{window, nextControlId_++};
        insert(ref, std::move(record));
        return ref;
    }

    // The record of `ref`, or nullptr when it names nothing.
    Record* find(Ref ref)
    {
        const auto it = at(keyOf(ref));
        return ref.isNull() || it == entries_.end() ? nullptr : it->record.get();
    }
    const Record* find(Ref ref) const { return const_cast<RefTable*>(this)->find(ref); }

    // Forgets one record: a control, or a window's own record only.
    void erase(Ref ref)
    {
        const auto it = at(keyOf(ref));
        if (it != entries_.end())
            entries_.erase(it);
    }
    // Forgets a window and all its controls.
    void eraseWindow(std::uint32_t window)
    {
        entries_.erase(lowerBound(firstKeyOf(window)), lowerBound(endKeyOf(window)));
    }

    // Every window, in creation order.
    std::vector<std::uint32_t> windows() const
    {
        std::vector<std::uint32_t> found;
        for (const Entry& entry : entries_)
            if (refOf(entry.key).control == 0)
                found.push_back(refOf(entry.key).window);
        return found;
    }

    // The controls of `window` whose record passes `keep`, in creation order.
    template <typename Keep>
    std::vector<Ref> controlsWhere(std::uint32_t window, Keep keep) const
    {
        std::vector<Ref> found;
        const auto last = lowerBound(endKeyOf(window));
        for (auto it = lowerBound(firstKeyOf(window) | 1u); it != last; ++it)
            if (keep(*it->record))
                found.push_back(refOf(it->key));
        return found;
    }

private:
    struct Entry {
        std::uint64_t key;
        std::unique_ptr<Record> record;
    };
    using Entries = std::vector<Entry>;

    // Window id << 32 | control id: a window's controls stand in creation order.
    static std::uint64_t keyOf(Ref ref) { return (std::uint64_t{ref.window} << 32) | ref.control; }
    static std::uint64_t firstKeyOf(std::uint32_t window) { return std::uint64_t{window} << 32; }
    static std::uint64_t endKeyOf(std::uint32_t window) { return (std::uint64_t{window} + 1) << 32; }
    static Ref refOf(std::uint64_t key)
    {
        return Ref{static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key & 0xFFFFFFFFu)};
    }

    typename Entries::const_iterator lowerBound(std::uint64_t key) const
    {
        return std::lower_bound(entries_.begin(),
                                entries_.end(),
                                key,
                                [](const Entry& entry, std::uint64_t k) { return entry.key < k; });
    }
    typename Entries::iterator lowerBound(std::uint64_t key)
    {
        return entries_.begin() + (std::as_const(*this).lowerBound(key) - entries_.cbegin());
    }
    // The entry of exactly `key`, or end.
    typename Entries::iterator at(std::uint64_t key)
    {
        const auto it = lowerBound(key);
        return it != entries_.end() && it->key == key ? it : entries_.end();
    }

    // A new key is the greatest of its window: it goes in after the window's
    // last record, usually at the very end.
    void insert(Ref ref, Record record)
    {
        entries_.insert(lowerBound(endKeyOf(ref.window)),
                        Entry{keyOf(ref), std::make_unique<Record>(std::move(record))});
    }

    Entries entries_;
    std::uint32_t nextWindowId_ = 1;
    std::uint32_t nextControlId_ = 1;
};

}  // namespace kalvenor
