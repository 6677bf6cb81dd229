// The toolkits' random numbers: a reseed never repeats an earlier seed, draws
// stay in their range, and equal clock readings give equal draws (the replay
// tool's runs repeat).

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/random_source.h"

namespace kalvenor {
namespace {

// Two wide draws after a reseed: what tells one seed from another.
std::pair<int, int> fingerprint(RandomSource& random)
{
    const int first = random.between(0, 1 << 30);
    return {first, random.between(0, 1 << 30)};
}

struct ClockPattern {
    const char* name;
    std::int64_t start;
    // The clock reading at reseed i.
    std::int64_t (*readingAt)(int i);
};

std::ostream& operator<<(std::ostream& out, const ClockPattern& pattern)
{
    return out << pattern.name;
}

class ReseedTest : public ::testing::TestWithParam<ClockPattern> {};

TEST_P(ReseedTest, NoTwoReseedsOfASessionDrawAlike)
{
    const ClockPattern& pattern = GetParam();
    RandomSource random;
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 2000; ++i) {
        random.reseed(pattern.start + pattern.readingAt(i));
        EXPECT_TRUE(seen.insert(fingerprint(random)).second) << "reseed " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clocks,
    ReseedTest,
    ::testing::Values(ClockPattern{"all_in_one_millisecond", 1'000'000, [](int) { return std::int64_t{0}; }},
                      ClockPattern{"one_per_millisecond", 1'000'000, [](int i) { return std::int64_t{i}; }},
                      // 837 reseeds and 4,333,609 ms apart: where a seed made of the clock
                      // times 1000003 plus the count, in 32 bits, comes round again.
                      ClockPattern{
                          "every_five_seconds_or_so",
                          0,
                          [](int i) { return std::int64_t{i} * 5177 + std::int64_t{i} * 460 / 837; }},
                      ClockPattern{"past_32_bits_of_milliseconds",
                                   std::int64_t{1} << 32,
                                   [](int i) { return (std::int64_t{i} << 32) - i; }}),
    [](const ::testing::TestParamInfo<ClockPattern>& info) { return std::string(info.param.name); });

TEST(RandomSourceTest, EqualClockReadingsGiveEqualDraws)
{
    RandomSource one;
    RandomSource other;
    std::vector<int> drawsOne;
    std::vector<int> drawsOther;
    for (std::int64_t clock : {1'000'000, 1'000'000, 1'000'450, 9'000'000}) {
        one.reseed(clock);
        other.reseed(clock);
        for (int i = 0; i < 3; ++i) {
            drawsOne.push_back(one.between(0, 255));
            drawsOther.push_back(other.between(0, 255));
        }
    }
    EXPECT_EQ(drawsOne, drawsOther);
}

// A reseed that nothing draws from still counts: the draws after the next
// one are those of a source that drew in between, and not those of the
// earlier seed.
TEST(RandomSourceTest, ReseedsNotDrawnFromStillCount)
{
    RandomSource drawing;
    RandomSource idle;
    for (int i = 0; i < 2; ++i) {
        drawing.reseed(1'000'000);
        fingerprint(drawing);
        idle.reseed(1'000'000);
    }
    drawing.reseed(1'000'000);
    idle.reseed(1'000'000);
    const std::pair<int, int> afterThird = fingerprint(idle);
    EXPECT_EQ(afterThird, fingerprint(drawing));

    RandomSource once;
    once.reseed(1'000'000);
    EXPECT_NE(fingerprint(once), afterThird);
}

struct Range {
    int lo;
    int hi;
};

class DrawRangeTest : public ::testing::TestWithParam<Range> {};

TEST_P(DrawRangeTest, DrawsReachBothEndsAndNothingBeyond)
{
    const auto [lo, hi] = GetParam();
    const int least = std::min(lo, hi);
    const int most = std::max(lo, hi);
    RandomSource random;
    random.reseed(1'000'000);
    bool sawLeast = false;
    bool sawMost = false;
    for (int i = 0; i < 5000; ++i) {
        const int value = random.between(lo, hi);
        ASSERT_GE(value, least);
        ASSERT_LE(value, most);
        sawLeast = sawLeast || value == least;
        sawMost = sawMost || value == most;
    }
    EXPECT_TRUE(sawLeast && sawMost);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges,
    DrawRangeTest,
    ::testing::Values(Range{0, 255}, Range{7, 7}, Range{5, -5}, Range{INT_MAX - 1, INT_MAX}));

}  // namespace
}  // namespace kalvenor
