#pragma once

// The game as a value: the value standing in each cell, how many tiles are
// cleared, and how many clearings have passed since tile 100 last took part
// in one. A step is a pure function of it. The engine keeps one beside the
// tiles it draws; the solver copies one at every node of its search.

#include <array>
#include <bit>
#include <cstdint>
#include <optional>

namespace kalvenor::rules {

inline constexpr int kCells = 100;
inline constexpr int kSide = 10;
inline constexpr int kHundred = 100;
// Tile 100 takes no click from the player after a clearing it takes part in
// until this many clearings without it have followed.
inline constexpr int kHundredRestClearings = 3;
// A fresh board: tile 100 is free.
inline constexpr std::int32_t kFreshHundredCooldown = kHundredRestClearings;
// Tiles cleared when the final pair comes.
inline constexpr int kClearedBeforeFinal = 98;

// One swap as it is clicked: first the tile `first`, then `second`.
struct Step {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    bool operator==(const Step&) const = default;
};

// What a step does.
enum class StepEffect : std::uint8_t {
    Refused,   // not on one row or column: nothing changes
    SwapOnly,  // its result tile was already gone
    Cleared,   // the result tile is cleared
    Final,     // the final pair: the game is won
};

// Sum of the two values, less 100 past 100.
constexpr int stepResult(int first, int second)
{
    const int sum = first + second;
    return sum > kHundred ? sum - kHundred : sum;
}

// Whether a step is the final pair: its result is 100 with 98 tiles cleared.
constexpr bool finalPair(int clearedBefore, int result)
{
    return clearedBefore == kClearedBeforeFinal && result == kHundred;
}

class Position {
public:
    // The board of a freshly started game.
    static Position fresh();
    // A board without tiles.
    static Position empty();
    // A board from its cells, row by row from the top left, 0 for an empty
    // cell, and the clearings since tile 100 last took part in one. Nothing
    // when the cells do not hold distinct values 1 … 100.
    static std::optional<Position> fromCells(const std::array<int, kCells>& cells,
                                             std::int32_t hundredCooldown);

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
    // Clearings since tile 100 last took part in one; it counts on after
    // tile 100 is gone.
    std::int32_t hundredCooldown() const { return hundredCooldown_; }
    // Clearings without tile 100 it still waits for before it takes a click
    // from the player: 0 … kHundredRestClearings, 0 when it is gone.
    int hundredRest() const
    {
        if (!live(kHundred) || hundredCooldown_ >= kHundredRestClearings)
            return 0;
        return kHundredRestClearings - hundredCooldown_;
    }
    bool won() const { return won_; }
    std::uint64_t hash() const;

    // Both values live and distinct, on one row or column.
    bool inOneLine(int first, int second) const;
    // The player may click the tile: live, and not a resting tile 100.
    bool clickable(int value) const { return live(value) && !(value == kHundred && hundredRest() > 0); }
    // What a player may play: both clickable and in one line.
    bool legal(Step step) const;
    // What `step` would do, without doing it; both of its values live.
    StepEffect effectOf(Step step) const;
    // Plays a step of two live values by the game's rules, whether the player
    // could click them or not (a demonstration names its tiles itself).
    StepEffect play(Step step);

    // The parts of a step, for who carries one out over time: the two tiles
    // exchange their cells, and then the clearing its effect names.
    void exchange(Step step);
    // The result tile goes; the hundred rule counts the clearing.
    void clearResult(Step step);
    // The final pair: both tiles go and the game is won.
    void clearFinalPair(Step step);
    // A tile taken off the board outside the rules (the board is torn down).
    void removeTile(int value);
    // A board set up by hand: the clearings since tile 100 last took part.
    void setHundredCooldown(std::int32_t cooldown) { hundredCooldown_ = cooldown; }

    bool operator==(const Position& other) const;

private:
    void place(int value, int cell);
    void remove(int value);

    std::array<std::uint8_t, kCells> cells_{};
    std::array<std::int8_t, kHundred + 1> where_{};
    std::array<std::uint8_t, kSide> inRow_{};
    std::array<std::uint8_t, kSide> inColumn_{};
    // Bit value - 1 of word 0 for values 1 … 64, of word 1 for 65 … 100.
    std::array<std::uint64_t, 2> live_{};
    std::uint8_t cleared_ = 0;
    bool won_ = false;
    std::int32_t hundredCooldown_ = kFreshHundredCooldown;
    // Of the tiles and the win; the rest is hashed when asked for.
    std::uint64_t hash_ = 0;
};

}  // namespace kalvenor::rules
