/*
 * Keeps a board in several views at once: value by cell, cell by value, row and column counts,
 * live bits and a running hash. `place` and `remove` change these views together, so they agree
 * after each call, and leave the cleared count, the win and the hundred rule to their callers.
 * `play` first asks `effectOf` what a step does, then exchanges the two tiles and clears the
 * result, or takes the final pair off.
 */
#include "rules/position.h"

namespace kalvenor::rules {

namespace {

// Random keys for hashing: one per value and cell, one per rest.
struct ZobristKeys {
    std::array<std::array<std::uint64_t, kCells>, kHundred + 1> tile{};
    std::array<std::uint64_t, kHundredRestClearings + 1> rest{};
    std::uint64_t won = 0;

    ZobristKeys()
    {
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

const ZobristKeys& keys()
{
    // Built on the first call from a fixed seed, so a position hashes alike in every run.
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
    return *fromCells(cells, kFreshHundredCooldown);
}

Position Position::empty()
{
    return *fromCells({}, kFreshHundredCooldown);
}

std::optional<Position> Position::fromCells(const std::array<int, kCells>& cells,
                                            std::int32_t hundredCooldown)
{
    if (hundredCooldown < 0)
        return std::nullopt;
    Position position;
    // Members start at zero, and 0 is a real cell, so -1 must mark each value as absent before the
    // duplicate test below reads it.
    position.where_.fill(-1);
    int live = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        const int value = cells[static_cast<std::size_t>(cell)];
        if (value == 0)
            continue;
        if (value < 1 || value > kHundred || position.where_[static_cast<std::size_t>(value)] >= 0)
            return std::nullopt;
        position.place(value, cell);
        ++live;
    }
    position.cleared_ = static_cast<std::uint8_t>(kCells - live);
    position.hundredCooldown_ = hundredCooldown;
    return position;
}

std::uint64_t Position::hash() const
{
    // A cooldown of 3 or more gives rest 0, so boards that differ only in how long tile 100 has
    // been free hash alike, just as they compare equal.
    return hash_ ^ keys().rest[static_cast<std::size_t>(hundredRest())];
}

bool Position::inOneLine(int first, int second) const
{
    return first != second && live(first) && live(second) && sameLine(cellOf(first), cellOf(second));
}

bool Position::legal(Step step) const
{
    return clickable(step.first) && clickable(step.second) && inOneLine(step.first, step.second);
}

StepEffect Position::effectOf(Step step) const
{
    if (!sameLine(cellOf(step.first), cellOf(step.second)))
        return StepEffect::Refused;
    const int result = stepResult(step.first, step.second);
    // Tested before liveness: with only 37 and 63 left, their result 100 is already gone, and the
    // step would otherwise count as SwapOnly.
    if (finalPair(cleared_, result))
        return StepEffect::Final;
    return live(result) ? StepEffect::Cleared : StepEffect::SwapOnly;
}

StepEffect Position::play(Step step)
{
    const StepEffect effect = effectOf(step);
    switch (effect) {
    case StepEffect::Refused: break;
    case StepEffect::Final: clearFinalPair(step); break;
    case StepEffect::SwapOnly: exchange(step); break;
    case StepEffect::Cleared:
        // The exchange needs both tiles live, so it comes first: 37 with 100 gives 137 - 100 = 37,
        // and the clearing then takes 37 itself off its new cell.
        exchange(step);
        clearResult(step);
        break;
    }
    return effect;
}

void Position::exchange(Step step)
{
    // Both cells are read and emptied before either tile is placed: removing the second after
    // placing the first would wipe the first's new cell.
    const int cellA = cellOf(step.first);
    const int cellB = cellOf(step.second);
    remove(step.first);
    remove(step.second);
    place(step.first, cellB);
    place(step.second, cellA);
}

void Position::clearResult(Step step)
{
    remove(stepResult(step.first, step.second));
    ++cleared_;
    // Tile 100 in the step sets its rest to 3; three clearings without it bring that to 0.
    if (step.first == kHundred || step.second == kHundred)
        hundredCooldown_ = 0;
    else
        ++hundredCooldown_;
}

void Position::clearFinalPair(Step step)
{
    remove(step.first);
    remove(step.second);
    cleared_ = kCells;
    won_ = true;
    hash_ ^= keys().won;
}

void Position::removeTile(int value)
{
    // A gone value has cell -1, which `remove` would use as an index.
    if (!live(value))
        return;
    remove(value);
    ++cleared_;
}

bool Position::operator==(const Position& other) const
{
    return cells_ == other.cells_ && hundredRest() == other.hundredRest() && won_ == other.won_;
}

void Position::place(int value, int cell)
{
    cells_[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(value);
    where_[static_cast<std::size_t>(value)] = static_cast<std::int8_t>(cell);
    ++inRow_[static_cast<std::size_t>(cell / kSide)];
    ++inColumn_[static_cast<std::size_t>(cell % kSide)];
    live_[static_cast<std::size_t>((value - 1) / 64)] |= std::uint64_t{1} << ((value - 1) % 64);
    // XOR with the same key in `remove` undoes this, so the hash depends on what stands where, not
    // on the order of moves.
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

}  // namespace kalvenor::rules
