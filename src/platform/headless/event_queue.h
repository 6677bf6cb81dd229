#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/event_sources.h"
#include "platform/ref.h"

namespace kalvenor {

// The in-memory event loop: a virtual clock that a sleep advances at once,
// events posted for a moment of that clock, and the sources of the events
// being handled. An event runs inside the first run of the queue at or after
// its moment; events for one moment run in the order they were posted, and a
// handler may run the queue again (a wait inside a handler), so events nest.
class EventQueue {
public:
    std::int64_t now() const { return now_; }
    void setNow(std::int64_t ms) { now_ = ms; }
    void advance(int ms)
    {
        if (ms > 0)
            now_ += ms;
    }

    void postAt(std::int64_t at, std::function<void()> action);
    void post(std::function<void()> action) { postAt(now_, std::move(action)); }
    std::size_t pending() const { return queue_.size(); }
    // Runs the events due now, and those that handlers post meanwhile for the
    // same moment, as a real queue would deliver them.
    void runDue();
    // Moves the clock on to the first pending event, if it lies ahead.
    void skipToNext();

    // Runs `handler` with `source` as the innermost event source.
    void dispatchFrom(Ref source, const std::function<void()>& handler) { sources_.within(source, handler); }
    Ref eventSource() const { return sources_.innermost(); }

private:
    struct Posted {
        std::int64_t at = 0;
        std::uint64_t order = 0;
        std::function<void()> action;
    };

    std::int64_t now_ = 1'000'000;
    std::deque<Posted> queue_;
    std::uint64_t nextOrder_ = 0;
    EventSources sources_;
};

}  // namespace kalvenor
