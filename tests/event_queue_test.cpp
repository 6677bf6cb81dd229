// The in-memory event loop: posted events wait for their moment of the
// virtual clock, run in order, and nest inside a handler that waits, each
// with its own event source.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/event_queue.h"

namespace kalvenor {
namespace {

// Drives an event queue by hand on its virtual clock and checks which handlers ran, in what order,
// and how many still wait. The tests post events around the current time, move the clock, call
// runDue and compare what the handlers recorded, mostly in the shared log. The fixture is built
// anew for each test, so no event or log entry carries over.
class EventQueueTest : public ::testing::Test {
protected:
    // Posts an event that logs `name`.
    void postLogging(std::int64_t at, std::string name)
    {
        // The name is captured by copy because the handler runs after this call has returned.
        queue.postAt(at, [this, name] { log.push_back(name); });
    }

    EventQueue queue;
    std::vector<std::string> log;
};

TEST_F(EventQueueTest, EventsWaitForTheirMomentThenRunInTimeAndPostingOrder)
{
    const std::int64_t start = queue.now();
    postLogging(start + 20, "late");
    postLogging(start + 10, "first at 10");
    postLogging(start, "now");
    postLogging(start + 10, "second at 10");

    queue.runDue();
    EXPECT_EQ(log, (std::vector<std::string>{"now"}));
    // At start + 15 both events for start + 10 are overdue, while "late" still has 5 ms to go.
    queue.advance(15);
    queue.runDue();
    EXPECT_EQ(log, (std::vector<std::string>{"now", "first at 10", "second at 10"}));
    EXPECT_EQ(queue.pending(), 1u);

    queue.skipToNext();
    EXPECT_EQ(queue.now(), start + 20);
    queue.runDue();
    EXPECT_EQ(log.back(), "late");
    EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(EventQueueTest, TheClockOnlyMovesForward)
{
    const std::int64_t start = queue.now();
    queue.advance(0);
    queue.advance(-5);
    EXPECT_EQ(queue.now(), start);
    // Already 100 ms overdue when posted: skipping to it must not turn the clock back.
    postLogging(start - 100, "overdue");
    queue.skipToNext();
    EXPECT_EQ(queue.now(), start);
    queue.runDue();
    EXPECT_EQ(log, (std::vector<std::string>{"overdue"}));
}

TEST_F(EventQueueTest, AnEventPostedForNowByAHandlerRunsInTheSameRun)
{
    queue.post([this] {
        log.push_back("outer");
        queue.post([this] { log.push_back("posted by outer"); });
        // The clock stands still during the run, so this one stays pending.
        queue.postAt(queue.now() + 1, [this] { log.push_back("next millisecond"); });
    });
    queue.runDue();
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "posted by outer"}));
    EXPECT_EQ(queue.pending(), 1u);
}

TEST_F(EventQueueTest, AHandlerThatWaitsRunsLaterEventsInsideItWithTheirOwnSources)
{
    const Ref tile{1, 7};
    const Ref button{2, 9};
    std::vector<Ref> sources;
    queue.post([&] {
        queue.dispatchFrom(tile, [&] {
            sources.push_back(queue.eventSource());
            // A 50 ms wait in 10 ms slices, as the game's waits go.
            for (int slice = 0; slice < 5; ++slice) {
                queue.advance(10);
                // The third slice reaches 30 ms, so the button's event runs here, inside the
                // tile's handler.
                queue.runDue();
            }
            // The nested dispatch must have given the tile back as source, not cleared it.
            sources.push_back(queue.eventSource());
        });
    });
    queue.postAt(queue.now() + 30,
                 [&] { queue.dispatchFrom(button, [&] { sources.push_back(queue.eventSource()); }); });

    EXPECT_EQ(queue.eventSource(), Ref{});
    queue.runDue();
    EXPECT_EQ(sources, (std::vector<Ref>{tile, button, tile}));
    EXPECT_EQ(queue.eventSource(), Ref{});
    EXPECT_EQ(queue.pending(), 0u);
}

}  // namespace
}  // namespace kalvenor
