/*
 * Keeps posted actions sorted by moment and posting order, so the front of the queue is the next
 * to run.
 */
#include "platform/headless/event_queue.h"

#include <algorithm>

namespace kalvenor {

void EventQueue::postAt(std::int64_t at, std::function<void()> action)
{
    Posted posted{at, nextOrder_++, std::move(action)};
    const auto pos =
        std::upper_bound(queue_.begin(), queue_.end(), posted, [](const Posted& a, const Posted& b) {
            return a.at != b.at ? a.at < b.at : a.order < b.order;
        });
    queue_.insert(pos, std::move(posted));
}

void EventQueue::runDue()
{
    while (!queue_.empty() && queue_.front().at <= now_) {
        // The action leaves the queue before it runs, because it may post more or call runDue
        // itself.
        auto action = std::move(queue_.front().action);
        queue_.pop_front();
        action();
    }
}

void EventQueue::skipToNext()
{
    if (!queue_.empty() && queue_.front().at > now_)
        now_ = queue_.front().at;
}

}  // namespace kalvenor
