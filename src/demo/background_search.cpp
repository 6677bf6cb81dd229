/*
 * Runs findWinningLine on a worker thread and publishes its answer under a mutex, waking whoever
 * waits.
 */
#include "demo/background_search.h"

#include <utility>

namespace kalvenor {

BackgroundSearch::BackgroundSearch(WinningLineRequest request) : request_(std::move(request))
{
    worker_ = std::jthread([this] {
        // Searches before taking the lock, so waitFor can time out meanwhile.
        WinningLine line = findWinningLine(request_, &cancel_);
        const std::lock_guard lock(mutex_);
        answer_ = std::move(line);
        finished_ = true;
        done_.notify_all();
    });
}

BackgroundSearch::~BackgroundSearch()
{
    cancel();
    if (worker_.joinable())
        worker_.join();
}

bool BackgroundSearch::waitFor(std::chrono::milliseconds slice)
{
    std::unique_lock lock(mutex_);
    // The predicate covers an answer that came before the wait.
    return done_.wait_for(lock, slice, [this] { return finished_; });
}

}  // namespace kalvenor
