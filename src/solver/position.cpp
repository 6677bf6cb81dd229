/*
 * Builds board positions and plays steps on them. fromCells checks a cell array and puts its tiles
 * down one by one; play then classifies a step with effectOf before changing anything, swaps the
 * two tiles and takes off the tile the step clears. Each tile change goes through place or remove,
 * which keep the cells, the value-to-cell index, the row and column counts, the live bits and the
 * hash in agreement. The hash is updated by xor, so it depends on the position reached and not on
 * the order of steps. play does not check legality itself: the step must already be legal.
 */
#include "solver/position.h"

namespace kalvenor::solver {

namespace {

// Random keys for hashing: one per value and cell, one per rest count.
struct ZobristKeys {
    std::array<std::array<std::uint64_t, kCells>, kHundred + 1> tile{};
    std::array<std::uint64_t, kHundredRest + 1> rest{};
    std::uint64_t won = 0;

    ZobristKeys()
    {
        // The fixed starting state gives the same keys, and so the same hashes, in every run.
        std::uint64_t state = 0x9E3779B97F4A7C15ULL;
        const auto next = [&state] {
            // splitmix64
            std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            return z ^ (z >> 31);
        };
        for (auto& cells : tile)
            for (auto& key : cells)
                key = next();
        for (auto& key : rest)
            key = next();
        won = next();
    }
};

// The keys are built on first use. C++ makes the initialisation of a local static safe when
// several threads get here at once.
const ZobristKeys& keys()
{
    static const ZobristKeys instance;
    return instance;
}

bool sameLine(int a, int b)
{
    return a / kSide == b / kSide || a % kSide == b % kSide;
}

}  // namespace

Position Position::fresh()
{
    std::array<int, kCells> cells{};
    for (int cell = 0; cell < kCells; ++cell)
        cells[static_cast<std::size_t>(cell)] = cell + 1;
    return *fromCells(cells, 0);
}

std::optional<Position> Position::fromCells(const std::array<int, kCells>& cells, int hundredRest)
{
    if (hundredRest < 0 || hundredRest > kHundredRest)
        return std::nullopt;
    Position position;
    position.where_.fill(-1);
    // setRest xors the old count's key out before putting the new one in, so the key for 0 must be
    // in the hash from the start.
    position.hash_ = keys().rest[0];
    int live = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        const int value = cells[static_cast<std::size_t>(cell)];
        if (value == 0)
            continue;
        // A value that already has a cell is a duplicate, and is refused like one out of range.
        if (value < 1 || value > kHundred || position.where_[static_cast<std::size_t>(value)] >= 0)
            return std::nullopt;
        position.place(value, cell);
        ++live;
    }
    position.cleared_ = static_cast<std::uint8_t>(kCells - live);
    // A rest count means nothing without tile 100, so it is dropped then.
    position.setRest(position.live(kHundred) ? hundredRest : 0);
    return position;
}

bool Position::legal(Step step) const
{
    return step.first != step.second && clickable(step.first) && clickable(step.second) &&
        sameLine(cellOf(step.first), cellOf(step.second));
}

StepEffect Position::effectOf(Step step) const
{
    const int result = stepResult(step.first, step.second);
    // This test comes first because tile 100 is normally gone by the final pair: the live test
    // below would then call the winning step swap-only.
    if (cleared_ == kClearedBeforeFinal && result == kHundred)
        return StepEffect::Final;
    return live(result) ? StepEffect::Cleared : StepEffect::SwapOnly;
}

StepEffect Position::play(Step step)
{
    const int a = step.first;
    const int b = step.second;
    const int cellA = cellOf(a);
    const int cellB = cellOf(b);
    const StepEffect effect = effectOf(step);
    if (effect == StepEffect::Final) {
        remove(a);
        remove(b);
        cleared_ = kCells;
        won_ = true;
        hash_ ^= keys().won;
        return effect;
    }
    // Both tiles come off before either goes down: removing b after placing a in its cell would
    // wipe a from the board.
    remove(a);
    remove(b);
    place(a, cellB);
    place(b, cellA);
    if (effect == StepEffect::SwapOnly)
        return effect;
    remove(stepResult(a, b));
    ++cleared_;
    // Clearing with tile 100 starts its rest anew, and any other clearing shortens a running rest
    // by one. Swap-only steps returned above, so they leave it as it is.
    if (a == kHundred || b == kHundred)
        setRest(kHundredRest);
    else if (hundredRest_ > 0)
        setRest(hundredRest_ - 1);
    // With tile 100 gone the count is zeroed, so that positions with the same tiles compare and
    // hash equal however they were reached.
    if (!live(kHundred))
        setRest(0);
    return effect;
}

bool Position::operator==(const Position& other) const
{
    return cells_ == other.cells_ && hundredRest_ == other.hundredRest_ && won_ == other.won_;
}

void Position::place(int value, int cell)
{
    cells_[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(value);
    where_[static_cast<std::size_t>(value)] = static_cast<std::int8_t>(cell);
    ++inRow_[static_cast<std::size_t>(cell / kSide)];
    ++inColumn_[static_cast<std::size_t>(cell % kSide)];
    // Value 1 is bit 0 of the first word, 64 its bit 63, and 65 bit 0 of the second word.
    live_[static_cast<std::size_t>((value - 1) / 64)] |= std::uint64_t{1} << ((value - 1) % 64);
    hash_ ^= keys().tile[static_cast<std::size_t>(value)][static_cast<std::size_t>(cell)];
}

void Position::remove(int value)
{
    const int cell = cellOf(value);
    cells_[static_cast<std::size_t>(cell)] = 0;
    where_[static_cast<std::size_t>(value)] = -1;
    --inRow_[static_cast<std::size_t>(cell / kSide)];
    --inColumn_[static_cast<std::size_t>(cell % kSide)];
    live_[static_cast<std::size_t>((value - 1) / 64)] &= ~(std::uint64_t{1} << ((value - 1) % 64));
    hash_ ^= keys().tile[static_cast<std::size_t>(value)][static_cast<std::size_t>(cell)];
}

void Position::setRest(int rest)
{
    hash_ ^= keys().rest[hundredRest_];
    hundredRest_ = static_cast<std::uint8_t>(rest);
    hash_ ^= keys().rest[hundredRest_];
}

std::string captionOf(int value)
{
    // Single digits are padded to two: 7 gives "07", while 100 keeps its three digits.
    std::string caption = std::to_string(value);
    if (value < 10)
        caption.insert(caption.begin(), '0');
    return caption;
}

std::string stepLine(Step step)
{
    return captionOf(step.first) + "," + captionOf(step.second);
}

}  // namespace kalvenor::solver
