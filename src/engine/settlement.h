#pragma once

// The game clock and counters: settlement, reset and a confirmed new game.

#include <string>

#include "engine/game.h"

namespace kalvenor {

// "7.54321 秒", "12.57201667 分": the duration ladder from milliseconds to years.
std::string formatElapsed(double milliseconds);
// Half away from zero at 8 decimals, with a 1e-12 nudge.
double roundTo8Decimals(double value);
// As "%.13g".
std::string formatNumber(double value);

// The settlement message for the given counters, durations in milliseconds.
// A game that cleared no tile has no average.
std::string
settlementText(const GameStats& stats, int tilesLeft, double elapsedMs, double averageMs, bool hasAverage);

void settleGame(Game& game);
void resetBoard(Game& game);
void confirmNewGame(Game& game);

}  // namespace kalvenor
