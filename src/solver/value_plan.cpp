#include "solver/value_plan.h"

#include <vector>

namespace kalvenor::solver {

namespace {

bool has(std::uint64_t low, std::uint64_t high, int value)
{
    return value <= 64 ? (low >> (value - 1) & 1) != 0 : (high >> (value - 65) & 1) != 0;
}

void drop(std::uint64_t& low, std::uint64_t& high, int value)
{
    if (value <= 64)
        low &= ~(std::uint64_t{1} << (value - 1));
    else
        high &= ~(std::uint64_t{1} << (value - 65));
}

}  // namespace

bool ValuePlan::canFinish(const Position& position)
{
    if (position.won())
        return true;
    if (position.liveCount() > upTo_)
        return true;
    Key key;
    for (int value = 1; value <= kHundred; ++value) {
        if (position.live(value)) {
            if (value <= 64)
                key.low |= std::uint64_t{1} << (value - 1);
            else
                key.high |= std::uint64_t{1} << (value - 65);
        }
    }
    key.rest = position.hundredRest();
    return finishes(key, position.liveCount());
}

bool ValuePlan::finishes(const Key& key, int liveCount)
{
    if (liveCount == 2) {
        // the final pair: two values summing to 100
        for (int value = 1; value < kHundred / 2; ++value) {
            if (has(key.low, key.high, value))
                return has(key.low, key.high, kHundred - value);
        }
        return false;
    }
    if (!has(key.low, key.high, kHundred))
        return false;
    if (const auto found = known_.find(key); found != known_.end())
        return found->second;

    std::vector<int> values;
    for (int value = 1; value <= kHundred; ++value) {
        if (has(key.low, key.high, value))
            values.push_back(value);
    }
    bool result = false;
    for (std::size_t i = 0; i < values.size() && !result; ++i) {
        for (std::size_t j = i + 1; j < values.size() && !result; ++j) {
            const int a = values[i];
            const int b = values[j];
            if (b == kHundred && key.rest > 0)
                continue;
            const int c = stepResult(a, b);
            if (!has(key.low, key.high, c) || (c == kHundred && liveCount != 3))
                continue;
            Key next = key;
            drop(next.low, next.high, c);
            if (b == kHundred)
                next.rest = kHundredRest;
            else if (next.rest > 0)
                next.rest -= 1;
            if (c == kHundred)
                next.rest = 0;
            result = finishes(next, liveCount - 1);
        }
    }
    known_.emplace(key, result);
    return result;
}

}  // namespace kalvenor::solver
