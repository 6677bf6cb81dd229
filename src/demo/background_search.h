#pragma once

// A search for a winning line on a worker thread of its own. The worker
// touches nothing but its request and its answer; the GUI thread waits for it
// in short slices, handling events in between, and may cancel it at any time.
// Destroying the object cancels the search and joins the worker.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "demo/winning_line.h"

namespace kalvenor {

class BackgroundSearch {
public:
    explicit BackgroundSearch(WinningLineRequest request);
    ~BackgroundSearch();
    BackgroundSearch(const BackgroundSearch&) = delete;
    BackgroundSearch& operator=(const BackgroundSearch&) = delete;

    // Waits at most `slice` for the answer; true once it is there.
    bool waitFor(std::chrono::milliseconds slice);
    // Asks the worker to stop; it answers Unknown soon after.
    void cancel() { cancel_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancel_.load(std::memory_order_relaxed); }
    // The answer; only after waitFor has returned true.
    const WinningLine& answer() const { return answer_; }

private:
    const WinningLineRequest request_;
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    WinningLine answer_;
    // Last: it starts once everything it uses exists, and is joined first.
    std::jthread worker_;
};

}  // namespace kalvenor
