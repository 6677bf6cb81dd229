#pragma once

// The game reduced to what decides its future: the value standing in each
// cell, how many tiles are cleared and how long tile 100 still rests. Small
// enough to copy at every node of a search.

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>

namespace kalvenor::solver {

inline constexpr int kCells = 100;
inline constexpr int kSide = 10;
inline constexpr int kHundred = 100;
// Clearings without tile 100 it waits after taking part in one.
inline constexpr int kHundredRest = 3;
// Tiles cleared when the final pair comes.
inline constexpr int kClearedBeforeFinal = 98;

// One swap as the player clicks it: first the tile `first`, then `second`.
struct Step {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    bool operator==(const Step&) const = default;
};

// What a step did.
enum class StepEffect : std::uint8_t {
    SwapOnly,  // its result tile was already gone
    Cleared,   // the result tile was cleared
    Final,     // the final pair: the game is won
};

// Sum of the two values, less 100 past 100.
constexpr int stepResult(int first, int second)
{
    const int sum = first + second;
    return sum > kHundred ? sum - kHundred : sum;
}

class Position {
public:
    // The board of a freshly started game.
    static Position fresh();
    // A board from its cells, row by row from the top left, 0 for an empty
    // cell; `hundredRest` clearings without tile 100 before it takes clicks.
    // Nothing when the cells do not hold distinct values 1 … 100.
    static std::optional<Position> fromCells(const std::array<int, kCells>& cells, int hundredRest);

    int valueAt(int cell) const { return cells_[static_cast<std::size_t>(cell)]; }
    // The cell of a live value, or -1.
    int cellOf(int value) const { return where_[static_cast<std::size_t>(value)]; }
    bool live(int value) const { return value >= 1 && value <= kHundred && cellOf(value) >= 0; }
    // Live tiles in a row and in a column.
    int inRow(int row) const { return inRow_[static_cast<std::size_t>(row)]; }
    int inColumn(int column) const { return inColumn_[static_cast<std::size_t>(column)]; }
    // Calls visit(value) for every live value, smallest first.
    template <typename Visit>
    void forEachLive(Visit&& visit) const
    {
        for (std::size_t word = 0; word < live_.size(); ++word) {
            for (std::uint64_t bits = live_[word]; bits != 0; bits &= bits - 1)
                visit(static_cast<int>(word) * 64 + std::countr_zero(bits) + 1);
        }
    }
    int cleared() const { return cleared_; }
    int liveCount() const { return kCells - cleared_; }
    int hundredRest() const { return hundredRest_; }
    bool won() const { return won_; }
    std::uint64_t hash() const { return hash_; }

    // The player may click the tile: live, and not a resting tile 100.
    bool clickable(int value) const { return live(value) && !(value == kHundred && hundredRest_ > 0); }
    // Both clickable, distinct and on one row or column.
    bool legal(Step step) const;
    // What `step` would do, without doing it. Only for legal steps.
    StepEffect effectOf(Step step) const;
    // Plays a legal step by the game's rules.
    StepEffect play(Step step);

    bool operator==(const Position& other) const;

private:
    void place(int value, int cell);
    void remove(int value);
    void setRest(int rest);

    std::array<std::uint8_t, kCells> cells_{};
    std::array<std::int8_t, kHundred + 1> where_{};
    std::array<std::uint8_t, kSide> inRow_{};
    std::array<std::uint8_t, kSide> inColumn_{};
    // Bit value - 1 of word 0 for values 1 … 64, of word 1 for 65 … 100.
    std::array<std::uint64_t, 2> live_{};
    std::uint8_t cleared_ = 0;
    std::uint8_t hundredRest_ = 0;
    bool won_ = false;
    std::uint64_t hash_ = 0;
};

// "01" … "09", "10" … "100".
std::string captionOf(int value);
// The step as the step box writes it, without its line end: "01,91".
std::string stepLine(Step step);

}  // namespace kalvenor::solver
