#include "solver/value_plan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <unordered_set>
#include <utility>

namespace kalvenor::solver {

// The looser game's state: which values are live, the group of cells each
// stands in (fixed: groups that would split later are kept whole, which
// only allows more), and tile 100's rest.
struct ValuePlan::State {
    std::array<bool, kHundred + 1> live{};
    // The live values again as bits: value - 1 of word 0 for 1 … 64, of
    // word 1 for 65 … 100.
    std::array<std::uint64_t, 2> bits{};
    std::array<std::uint8_t, kHundred + 1> group{};
    int count = 0;
    int rest = 0;

    void setLive(int value, bool on)
    {
        live[static_cast<std::size_t>(value)] = on;
        const std::uint64_t bit = std::uint64_t{1} << ((value - 1) % 64);
        std::uint64_t& word = bits[static_cast<std::size_t>((value - 1) / 64)];
        word = on ? word | bit : word & ~bit;
        count += on ? 1 : -1;
    }
    template <typename Visit>
    void forEachLive(Visit&& visit) const
    {
        for (std::size_t word = 0; word < bits.size(); ++word) {
            for (std::uint64_t left = bits[word]; left != 0; left &= left - 1)
                visit(static_cast<int>(word) * 64 + std::countr_zero(left) + 1);
        }
    }
};

namespace {

// Value sets remembered at most (some 100 bytes each).
constexpr std::size_t kMostRemembered = 500'000;

// Groups of cells linked by rows and columns, numbered by their first row
// (0 … 9), for each row: a cell's group is its row's.
std::array<std::uint8_t, kSide> rowGroups(const Position& position)
{
    // The columns holding a tile, for each row.
    std::array<std::uint16_t, kSide> columns{};
    position.forEachLive([&](int value) {
        const int cell = position.cellOf(value);
        columns[static_cast<std::size_t>(cell / kSide)] |= static_cast<std::uint16_t>(1u << (cell % kSide));
    });
    std::array<std::uint8_t, kSide> groups{};
    unsigned placed = 0;  // rows given a group, as bits
    for (int first = 0; first < kSide; ++first) {
        if ((placed >> first & 1u) != 0 || columns[static_cast<std::size_t>(first)] == 0)
            continue;
        // Rows sharing a column with the group join it, till none is left.
        unsigned rows = 1u << first;
        unsigned reached = columns[static_cast<std::size_t>(first)];
        for (bool grew = true; grew;) {
            grew = false;
            for (int row = first + 1; row < kSide; ++row) {
                if ((rows >> row & 1u) == 0 && (columns[static_cast<std::size_t>(row)] & reached) != 0) {
                    rows |= 1u << row;
                    reached |= columns[static_cast<std::size_t>(row)];
                    grew = true;
                }
            }
        }
        for (int row = first; row < kSide; ++row) {
            if ((rows >> row & 1u) != 0)
                groups[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(first);
        }
        placed |= rows;
    }
    return groups;
}

// What one state of the looser game offers: for each value, the pairs of
// other values (tile 100 aside) in one group that sum to it; which values
// can form the final pair.
struct Offers {
    std::array<int, kHundred + 1> pairs{};
    std::array<bool, kHundred + 1> finalPair{};
    bool anyFinalPair = false;
};

template <typename StateT>
Offers offersOf(const StateT& state)
{
    Offers offers;
    std::array<int, kHundred> values{};
    int n = 0;
    state.forEachLive([&](int value) {
        if (value != kHundred)
            values[static_cast<std::size_t>(n++)] = value;
    });
    for (int i = 0; i < n; ++i) {
        const int a = values[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < n; ++j) {
            const int b = values[static_cast<std::size_t>(j)];
            if (state.group[static_cast<std::size_t>(a)] != state.group[static_cast<std::size_t>(b)])
                continue;
            const int c = stepResult(a, b);
            if (c == kHundred) {
                offers.finalPair[static_cast<std::size_t>(a)] = true;
                offers.finalPair[static_cast<std::size_t>(b)] = true;
                offers.anyFinalPair = true;
            } else if (state.live[static_cast<std::size_t>(c)]) {
                ++offers.pairs[static_cast<std::size_t>(c)];
            }
        }
    }
    return offers;
}

// The most clearings tile 100 can still make: it must first wait out its
// rest, then rest three clearings after each, and `clearings` are left
// before tile 100 itself goes.
int mostHundredUses(int clearings, int rest)
{
    return clearings > rest ? (clearings - rest + 3) / 4 : 0;
}

// A set of values 1 … 100 as 100 bits: value - 1 of `low` for 1 … 64, of
// `high` for 65 … 100.
struct ValueBits {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    static constexpr std::uint64_t kHighMask = (std::uint64_t{1} << (kHundred - 64)) - 1;

    void add(int value)
    {
        if (value <= 64)
            low |= std::uint64_t{1} << (value - 1);
        else
            high |= std::uint64_t{1} << (value - 65);
    }
    void drop(int value)
    {
        if (value <= 64)
            low &= ~(std::uint64_t{1} << (value - 1));
        else
            high &= ~(std::uint64_t{1} << (value - 65));
    }
    bool empty() const { return low == 0 && high == 0; }
    ValueBits operator&(ValueBits other) const { return {low & other.low, high & other.high}; }
    ValueBits operator|(ValueBits other) const { return {low | other.low, high | other.high}; }
    ValueBits without(ValueBits other) const { return {low & ~other.low, high & ~other.high}; }
    // Every value plus `shift` (1 … 99), less 100 past 100.
    ValueBits plus(int shift) const { return up(shift) | down(kHundred - shift); }

    template <typename Visit>
    void forEach(Visit&& visit) const
    {
        for (std::uint64_t bits = low; bits != 0; bits &= bits - 1)
            visit(std::countr_zero(bits) + 1);
        for (std::uint64_t bits = high; bits != 0; bits &= bits - 1)
            visit(std::countr_zero(bits) + 65);
    }

private:
    ValueBits up(int n) const
    {
        if (n >= 64)
            return {0, (low << (n - 64)) & kHighMask};
        return {low << n, ((high << n) | (low >> (64 - n))) & kHighMask};
    }
    ValueBits down(int n) const
    {
        if (n >= 64)
            return {high >> (n - 64), 0};
        return {(low >> n) | (high << (64 - n)), high >> n};
    }
};

int countOf(ValueBits bits)
{
    return std::popcount(bits.low) + std::popcount(bits.high);
}

// The values reached from `seeds` by sums of two reached values of one
// group (tile 100 aside), within `all`.
template <typename StateT>
ValueBits sumsFrom(const StateT& state, ValueBits all, ValueBits seeds)
{
    std::array<ValueBits, kSide> groups{};
    all.forEach([&](int value) { groups[state.group[static_cast<std::size_t>(value)]].add(value); });
    ValueBits reached = seeds;
    std::array<int, kHundred> queue{};
    int queued = 0;
    seeds.forEach([&](int value) { queue[static_cast<std::size_t>(queued++)] = value; });
    for (int next = 0; next < queued; ++next) {
        const int value = queue[static_cast<std::size_t>(next)];
        ValueBits partners = reached & groups[state.group[static_cast<std::size_t>(value)]];
        partners.drop(value);
        const ValueBits fresh = (partners.plus(value) & all).without(reached);
        if (fresh.empty())
            continue;
        reached = reached | fresh;
        fresh.forEach([&](int found) { queue[static_cast<std::size_t>(queued++)] = found; });
    }
    return reached;
}

// Read backwards, a win puts the values back from the final pair on, each
// one either the sum of two put back before it (in one group) or one tile
// 100 takes. True when, from `seeds` (the final pair and the values tile 100
// must take), such sums reach every value of `all`: unless they do, tile
// 100 must take at least one more.
template <typename StateT>
bool sumsReachAll(const StateT& state, ValueBits all, ValueBits seeds)
{
    return all.without(sumsFrom(state, all, seeds)).empty();
}

// For some final pair, the fewest clearings tile 100 must make are within
// what its rest allows: the values no two others sum to (`orphans`) but
// for the pair, one more if the sums do not reach every value from there.
template <typename StateT>
bool enoughForTheHundred(const StateT& state, ValueBits orphans)
{
    ValueBits all{state.bits[0], state.bits[1]};
    all.drop(kHundred);
    const int most = mostHundredUses(state.count - 3, state.rest);
    for (int a = 1; a < kHundred / 2; ++a) {
        const int b = kHundred - a;
        if (!state.live[static_cast<std::size_t>(a)] || !state.live[static_cast<std::size_t>(b)] ||
            state.group[static_cast<std::size_t>(a)] != state.group[static_cast<std::size_t>(b)])
            continue;
        ValueBits taken = orphans;
        taken.drop(a);
        taken.drop(b);
        const int needed = countOf(taken);
        bool reachable = true;
        taken.forEach([&](int value) {
            reachable = reachable && state.group[static_cast<std::size_t>(value)] == state.group[kHundred];
        });
        if (needed > most || !reachable)
            continue;
        ValueBits seeds = taken;
        seeds.add(a);
        seeds.add(b);
        if (needed + (sumsReachAll(state, all, seeds) ? 0 : 1) <= most)
            return true;
    }
    return false;
}

// Tests every state of a win passes. The counts of values without a pair
// are monotone: once they fail, they fail for every later state too, as
// values and pairs only go and groups only split.
// The live values (tile 100 aside) that no two others of one group make:
// tile 100 takes them, or they are the final pair.
template <typename StateT>
ValueBits orphanValues(const StateT& state, const Offers& offers)
{
    ValueBits orphans;
    for (int value = 1; value < kHundred; ++value) {
        if (state.live[static_cast<std::size_t>(value)] && offers.pairs[static_cast<std::size_t>(value)] == 0)
            orphans.add(value);
    }
    return orphans;
}

template <typename StateT>
bool passesTests(const StateT& state, const Offers& offers)
{
    if (!state.live[kHundred] || !offers.anyFinalPair)
        return false;
    const int hundredGroup = state.group[kHundred];
    int orphans = 0;
    bool orphanInFinalPair = false;
    bool orphanFinalPair = false;
    for (int value = 1; value < kHundred; ++value) {
        if (!state.live[static_cast<std::size_t>(value)] || offers.pairs[static_cast<std::size_t>(value)] > 0)
            continue;
        // No two others will ever sum to it: tile 100 must take it, or it
        // stays for the final pair.
        const bool mayStay = offers.finalPair[static_cast<std::size_t>(value)];
        if (!mayStay && state.group[static_cast<std::size_t>(value)] != hundredGroup)
            return false;
        ++orphans;
        if (mayStay) {
            orphanInFinalPair = true;
            const int other = kHundred - value;
            if (other != value && offers.pairs[static_cast<std::size_t>(other)] == 0 &&
                state.group[static_cast<std::size_t>(other)] == state.group[static_cast<std::size_t>(value)])
                orphanFinalPair = true;
        }
    }
    const int excused = orphanFinalPair ? 2 : (orphanInFinalPair ? 1 : 0);
    if (orphans - excused > mostHundredUses(state.count - 3, state.rest))
        return false;
    return enoughForTheHundred(state, orphanValues(state, offers));
}

// The values game decided read backwards. From the final pair, a win puts
// the values back one by one, each the sum of two put back before it (in
// one group, tile 100 aside) or one that tile 100 takes. A value that can
// be put back as a sum can be put back any time later too, as values are
// only added: so all that matters is which values tile 100 takes, in which
// order. Its takes are put back as early as can be, the first one at once;
// before the i-th (from 0) the sums must offer at least 3i values put back
// between them, and after the last one at least tile 100's rest (as read
// forwards: three clearings between its takes, and its rest before the
// first). So the values finish exactly when, for some final pair, an order
// of takes meets those counts and lets the sums reach every value. Take
// sets already found wanting are remembered, whatever their order.
class TakeOrders {
public:
    TakeOrders(const ValuePlan::State& state, std::uint64_t budget) : state_(state), budget_(budget) {}

    ValuePlan::Outlook judge()
    {
        all_ = ValueBits{state_.bits[0], state_.bits[1]};
        all_.drop(kHundred);
        most_ = mostHundredUses(state_.count - 3, state_.rest);
        const int hundredGroup = state_.group[kHundred];
        all_.forEach([&](int value) {
            if (state_.group[static_cast<std::size_t>(value)] == hundredGroup)
                takeable_.add(value);
        });
        orphans_ = orphanValues(state_, offersOf(state_));
        bool open = false;
        for (int a = 1; a < kHundred / 2; ++a) {
            const int b = kHundred - a;
            if (!state_.live[static_cast<std::size_t>(a)] || !state_.live[static_cast<std::size_t>(b)] ||
                state_.group[static_cast<std::size_t>(a)] != state_.group[static_cast<std::size_t>(b)])
                continue;
            ValueBits pair;
            pair.add(a);
            pair.add(b);
            required_ = orphans_.without(pair);
            if (!required_.without(takeable_).empty() || countOf(required_) > most_)
                continue;
            failed_.clear();
            const ValuePlan::Outlook outlook = search(pair, ValueBits{}, 0);
            if (outlook == ValuePlan::Outlook::Alive)
                return outlook;
            open = open || outlook == ValuePlan::Outlook::Open;
            if (spent_ > budget_ && budget_ != 0)
                return ValuePlan::Outlook::Open;
        }
        return open ? ValuePlan::Outlook::Open : ValuePlan::Outlook::Dead;
    }

    std::uint64_t spent() const { return spent_; }

private:
    struct Hash {
        std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& key) const
        {
            std::uint64_t z = key.first ^ (key.second * 0x9E3779B97F4A7C15ULL);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            return static_cast<std::size_t>(z ^ (z >> 31));
        }
    };

    // `put` holds the final pair and the `taken` values, `count` of them.
    ValuePlan::Outlook search(ValueBits put, ValueBits taken, int count)
    {
        if (budget_ != 0 && ++spent_ > budget_)
            return ValuePlan::Outlook::Open;
        // Take sets found wanting before, in another order.
        if (!failed_.insert({taken.low, taken.high}).second)
            return ValuePlan::Outlook::Dead;
        const ValueBits reached = sumsFrom(state_, all_, put);
        // At most most_ takes leave room for tile 100's rest at the end.
        if (all_.without(reached).empty())
            return ValuePlan::Outlook::Alive;
        if (count == most_)
            return ValuePlan::Outlook::Dead;
        // Room for the sums put back before the next take.
        if (countOf(reached) - countOf(put) < 3 * count)
            return ValuePlan::Outlook::Dead;
        const ValueBits missing = required_.without(put);
        const int needed = countOf(missing);
        if (count + needed > most_)
            return ValuePlan::Outlook::Dead;
        if (count + needed + 1 > most_ && !all_.without(sumsFrom(state_, all_, put | missing)).empty())
            return ValuePlan::Outlook::Dead;
        bool open = false;
        // The values tile 100 must take first, then the others it can.
        for (const ValueBits choices : {missing, takeable_.without(reached).without(missing)}) {
            ValuePlan::Outlook found = ValuePlan::Outlook::Dead;
            choices.forEach([&](int value) {
                if (found == ValuePlan::Outlook::Alive || (budget_ != 0 && spent_ > budget_))
                    return;
                ValueBits nextPut = put;
                nextPut.add(value);
                ValueBits nextTaken = taken;
                nextTaken.add(value);
                const ValuePlan::Outlook outlook = search(nextPut, nextTaken, count + 1);
                if (outlook == ValuePlan::Outlook::Alive)
                    found = outlook;
                else if (outlook == ValuePlan::Outlook::Open)
                    open = true;
            });
            if (found == ValuePlan::Outlook::Alive)
                return found;
        }
        if (open) {
            failed_.erase({taken.low, taken.high});
            return ValuePlan::Outlook::Open;
        }
        return ValuePlan::Outlook::Dead;
    }

    const ValuePlan::State& state_;
    std::uint64_t budget_;
    std::uint64_t spent_ = 0;
    ValueBits all_;
    ValueBits takeable_;
    ValueBits orphans_;
    ValueBits required_;
    int most_ = 0;
    std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, Hash> failed_;
};

// Two tiles left, summing to 100: the final pair, if they meet.
bool finalPairLeft(const Position& position)
{
    if (position.liveCount() != 2)
        return false;
    for (int value = 1; value < kHundred; ++value) {
        if (position.live(value))
            return position.live(kHundred - value) && value != kHundred - value;
    }
    return false;
}

}  // namespace

ValuePlan::Outlook ValuePlan::judgeByTakes(const Position& position, std::uint64_t budget)
{
    if (position.won())
        return Outlook::Alive;
    if (position.liveCount() <= 2)
        return finalPairLeft(position) ? Outlook::Alive : Outlook::Dead;
    if (!position.live(kHundred))
        return Outlook::Dead;
    const State state = stateOf(position);
    TakeOrders orders(state, budget);
    const Outlook outlook = orders.judge();
    searched_ += orders.spent();
    return outlook;
}

ValuePlan::State ValuePlan::stateOf(const Position& position)
{
    const std::array<std::uint8_t, kSide> groups = rowGroups(position);
    State state;
    position.forEachLive([&](int value) {
        state.setLive(value, true);
        state.group[static_cast<std::size_t>(value)] =
            groups[static_cast<std::size_t>(position.cellOf(value) / kSide)];
    });
    state.rest = position.hundredRest();
    return state;
}

void ValuePlan::remember(const Key& key, bool alive, Next next)
{
    ValueMemo::Entry& entry = memo_.at(key);
    entry.answer = alive ? ValueMemo::Answer::Alive : ValueMemo::Answer::Dead;
    entry.nextValue = static_cast<std::uint8_t>(next.value);
    entry.nextByHundred = next.byHundred;
}

ValuePlan::Key ValuePlan::keyOf(const State& state) const
{
    Key key;
    // Groups named by their least live value, so that equal partitions of
    // the values give equal keys.
    std::array<int, 2 * kSide> least{};
    least.fill(0);
    key.low = state.bits[0];
    key.high = state.bits[1];
    state.forEachLive([&](int value) {
        int& named = least[state.group[static_cast<std::size_t>(value)]];
        if (named == 0)
            named = value;
        std::uint64_t z =
            static_cast<std::uint64_t>(value * 128 + least[state.group[static_cast<std::size_t>(value)]]);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        key.groups += z ^ (z >> 31);
    });
    key.rest = static_cast<std::uint8_t>(state.rest);
    return key;
}

ValuePlan::Outlook ValuePlan::judge(const Position& position, std::uint64_t budget)
{
    lastNext_ = Next{};
    if (position.won())
        return Outlook::Alive;
    if (position.liveCount() <= 2)
        return finalPairLeft(position) ? Outlook::Alive : Outlook::Dead;
    State state = stateOf(position);
    // A long search would fill memory: forgetting only costs time.
    if (memo_.size() > kMostRemembered)
        memo_.clear();
    const Key key = keyOf(state);
    const ValueMemo::Entry* tried = memo_.find(key);
    // Without a new tie-break, a budget no larger than one spent in vain
    // before would find nothing new.
    if (seed_ == 0 && budget != 0 && tried != nullptr && tried->triedBudget >= budget)
        return Outlook::Open;
    budget_ = budget;
    spent_ = 0;
    stopped_ = stopRequested();
    const Outlook outlook = stopped_ ? Outlook::Open : search(state, key);
    if (outlook == Outlook::Open && seed_ == 0 && !stopped_) {
        ValueMemo::Entry& entry = memo_.at(key);
        entry.triedBudget = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(budget, std::numeric_limits<std::uint32_t>::max()));
    }
    if (outlook == Outlook::Alive) {
        if (const ValueMemo::Entry* found = memo_.find(key); found != nullptr)
            lastNext_ = Next{found->nextValue, found->nextByHundred};
    }
    return outlook;
}

bool ValuePlan::stopRequested() const
{
    return std::any_of(stopFlags_.begin(), stopFlags_.end(), [](const std::atomic<bool>* flag) {
        return flag != nullptr && flag->load(std::memory_order_relaxed);
    });
}

int ValuePlan::tieBreak(int move) const
{
    if (seed_ == 0)
        return 0;
    std::uint64_t z = seed_ * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(move);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<int>((z ^ (z >> 31)) & 1023);
}

ValuePlan::Outlook ValuePlan::search(State& state, const Key& key)
{
    if (const ValueMemo::Entry* found = memo_.find(key);
        found != nullptr && found->answer != ValueMemo::Answer::Unsettled)
        return found->answer == ValueMemo::Answer::Alive ? Outlook::Alive : Outlook::Dead;
    ++searched_;
    if (budget_ != 0 && ++spent_ > budget_)
        return Outlook::Open;
    if (searched_ % kStopCheckEvery == 0 && stopRequested())
        stopped_ = true;
    if (stopped_)
        return Outlook::Open;

    const Offers offers = offersOf(state);
    if (!passesTests(state, offers)) {
        remember(key, false, Next{});
        return Outlook::Dead;
    }
    // Read backwards, a value set that cannot finish is seen at once, where
    // the forward search would try its clearings one by one.
    if (insideTakeSets_ != 0 && state.count > 3) {
        TakeOrders orders(state, insideTakeSets_);
        if (orders.judge() == Outlook::Dead) {
            remember(key, false, Next{});
            return Outlook::Dead;
        }
    }
    if (state.count == 3) {
        // The two besides tile 100 sum to 100 in one group (the tests above
        // found a final pair): they clear tile 100, then go as the final pair.
        remember(key, true, Next{kHundred, false});
        return Outlook::Alive;
    }

    // The next clearings: each value once by a pair, once by tile 100. The
    // values tile 100 alone can take first, then those with the fewest pairs.
    std::array<std::pair<int, Next>, 2 * kHundred> moves{};
    int moveCount = 0;
    const bool hundredAwake = state.rest == 0;
    for (int value = 1; value < kHundred; ++value) {
        if (!state.live[static_cast<std::size_t>(value)])
            continue;
        const int pairs = offers.pairs[static_cast<std::size_t>(value)];
        if (pairs > 0)
            moves[static_cast<std::size_t>(moveCount++)] = {pairs * 2 * 1024 + tieBreak(value * 2),
                                                            Next{value, false}};
        if (hundredAwake && state.group[static_cast<std::size_t>(value)] == state.group[kHundred])
            moves[static_cast<std::size_t>(moveCount++)] = {(pairs * 2 + 1) * 1024 + tieBreak(value * 2 + 1),
                                                            Next{value, true}};
    }
    std::stable_sort(moves.begin(), moves.begin() + moveCount, [](const auto& a, const auto& b) {
        return a.first < b.first;
    });

    bool open = false;
    for (int i = 0; i < moveCount; ++i) {
        const Next move = moves[static_cast<std::size_t>(i)].second;
        const int rest = state.rest;
        state.setLive(move.value, false);
        state.rest = move.byHundred ? kHundredRestClearings : std::max(rest - 1, 0);
        const Outlook outlook = search(state, keyOf(state));
        state.setLive(move.value, true);
        state.rest = rest;
        if (outlook == Outlook::Alive) {
            remember(key, true, move);
            return Outlook::Alive;
        }
        if (outlook == Outlook::Open) {
            open = true;
            if ((budget_ != 0 && spent_ > budget_) || stopped_)
                return Outlook::Open;
        }
    }
    if (open)
        return Outlook::Open;
    remember(key, false, Next{});
    return Outlook::Dead;
}

}  // namespace kalvenor::solver
