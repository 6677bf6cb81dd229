#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/ref.h"

namespace kalvenor {

// The toolkit's record of every live window and control, found by its Ref.
// Window ids and control ids come from two counters and are never reused, so
// a stale Ref never finds a later control. A window's own record has control
// id 0; its controls follow it in creation order.
template <typename Record>
class RefTable {
public:
    Ref addWindow(Record record)
    {
        const Ref ref{nextWindowId_++, 0};
        records_.insert_or_assign(keyOf(ref), std::move(record));
        return ref;
    }

    Ref addControl(std::uint32_t window, Record record)
    {
        const Ref ref{window, nextControlId_++};
        records_.insert_or_assign(keyOf(ref), std::move(record));
        return ref;
    }

    // The record of `ref`, or nullptr when it names nothing.
    Record* find(Ref ref)
    {
        const auto it = records_.find(keyOf(ref));
        return ref.isNull() || it == records_.end() ? nullptr : &it->second;
    }
    const Record* find(Ref ref) const { return const_cast<RefTable*>(this)->find(ref); }

    // Forgets one record: a control, or a window's own record only.
    void erase(Ref ref) { records_.erase(keyOf(ref)); }
    // Forgets a window and all its controls.
    void eraseWindow(std::uint32_t window)
    {
        records_.erase(records_.lower_bound(firstKeyOf(window)), records_.lower_bound(endKeyOf(window)));
    }

    // Every window, in creation order.
    std::vector<std::uint32_t> windows() const
    {
        std::vector<std::uint32_t> found;
        for (const auto& entry : records_)
            if (refOf(entry.first).control == 0)
                found.push_back(refOf(entry.first).window);
        return found;
    }

    // The controls of `window` whose record passes `keep`, in creation order.
    template <typename Keep>
    std::vector<Ref> controlsWhere(std::uint32_t window, Keep keep) const
    {
        std::vector<Ref> found;
        const auto first = records_.lower_bound(firstKeyOf(window) | 1u);
        const auto last = records_.lower_bound(endKeyOf(window));
        for (auto it = first; it != last; ++it)
            if (keep(it->second))
                found.push_back(refOf(it->first));
        return found;
    }

private:
    // Window id << 32 | control id: a window's controls stand in creation order.
    static std::uint64_t keyOf(Ref ref) { return (std::uint64_t{ref.window} << 32) | ref.control; }
    static std::uint64_t firstKeyOf(std::uint32_t window) { return std::uint64_t{window} << 32; }
    static std::uint64_t endKeyOf(std::uint32_t window) { return (std::uint64_t{window} + 1) << 32; }
    static Ref refOf(std::uint64_t key)
    {
        return Ref{static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key & 0xFFFFFFFFu)};
    }

    std::map<std::uint64_t, Record> records_;
    std::uint32_t nextWindowId_ = 1;
    std::uint32_t nextControlId_ = 1;
};

}  // namespace kalvenor
