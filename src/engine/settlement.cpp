#include "engine/settlement.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/board.h"
#include "engine/engine_texts.h"

namespace kalvenor {

namespace {

// Notices: exclamation icon, system-modal, no owner.

// A value this close below a rung's limit already counts as the next unit.
constexpr double kRungTolerance = 0.0000001;
constexpr double kRoundingNudge = 0.000000000001;
constexpr double kEightDecimals = 100000000.0;

struct Rung {
    double limit;  // also the divisor into the next unit
    std::string_view unit;
};

// Milliseconds up to years; a month is 30 days, a year 4 quarters.
constexpr std::array<Rung, 8> kRungs{{
    {1000.0, " 毫秒"},
    {60.0, " 秒"},
    {60.0, " 分"},
    {24.0, " 时"},
    {7.0, " 天"},
    {30.0 / 7.0, " 周"},
    {3.0, " 月"},
    {4.0, " 季"},
}};
constexpr std::string_view kTopUnit = " 年";

constexpr std::string_view kStepsLead = "总共走了 ";
constexpr std::string_view kClearingStepsLead = " 步，其中消掉方格的有 ";
constexpr std::string_view kClearedLead = " 步，您总共消去了 ";
constexpr std::string_view kTilesLeftLead = " 个方格，台面还有 ";
constexpr std::string_view kFirstSentenceEnd = " 个方格。\r\n\r\n";
constexpr std::string_view kTimeLead = "所用时间：";
constexpr std::string_view kAverageLead = " 平均单耗 ";
constexpr std::string_view kParagraphBreak = "\r\n\r\n";
constexpr std::string_view kVictoryLine = "\r\n\r\n您已消去全部方格，获得了最终的胜利！！！";

constexpr int kAllTilesCleared = 100;

bool reachesLimit(double value, double limit)
{
    return value - limit >= -kRungTolerance;
}

std::string numberWithUnit(double value, std::string_view unit)
{
    std::string text = formatNumber(value);
    text.append(unit);
    return text;
}

void appendInteger(std::string& text, long long value)
{
    text += std::to_string(value);
}

// The board of the game is taken away tile by tile, letting the window
// repaint (and other handlers run) after each one.
void removeTiles(Game& game, const std::vector<TileRef>& tiles)
{
    for (const TileRef tile : tiles) {
        // A handler run in between may have removed it already.
        if (!tileExists(game, tile))
            continue;
        destroyTile(game, tile);
        game.tk.processEvents();
    }
}

void clearStats(Game& game)
{
    game.stats.startTick = 0;
    game.window.offerSettle(false);
    game.stats.clearingSteps = 0;
    game.stats.totalSteps = 0;
    game.stats.clearedTiles = 0;
    game.stats.usedHint = false;
    game.stats.usedAutoComplete = false;
}

}  // namespace

double roundTo8Decimals(double value)
{
    if (value == 0.0)
        return value;
    const bool negative = value < 0.0;
    const double scaled = std::fabs(value) * kEightDecimals;
    double whole = 0.0;
    const double fraction = std::modf(scaled + kRoundingNudge, &whole);
    const double magnitude = (fraction >= 0.5 ? whole + 1.0 : whole) / kEightDecimals;
    return negative ? -magnitude : magnitude;
}

std::string formatNumber(double value)
{
    // Shortest "%.13g" text, always with '.' whatever the locale.
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 13);
    return std::string(buffer.data(), result.ptr);
}

std::string formatElapsed(double milliseconds)
{
    double value = milliseconds;
    for (std::size_t rung = 0; rung < kRungs.size(); ++rung) {
        if (!reachesLimit(value, kRungs[rung].limit)) {
            // Milliseconds are written as they are; larger units rounded.
            return numberWithUnit(rung == 0 ? value : roundTo8Decimals(value), kRungs[rung].unit);
        }
        value /= kRungs[rung].limit;
    }
    return numberWithUnit(roundTo8Decimals(value), kTopUnit);
}

std::string
settlementText(const GameStats& stats, int tilesLeft, double elapsedMs, double averageMs, bool hasAverage)
{
    std::string text;
    text.append(kStepsLead);
    appendInteger(text, stats.totalSteps);
    text.append(kClearingStepsLead);
    appendInteger(text, stats.clearingSteps);
    text.append(kClearedLead);
    appendInteger(text, stats.clearedTiles);
    text.append(kTilesLeftLead);
    appendInteger(text, tilesLeft);
    text.append(kFirstSentenceEnd);
    text.append(kTimeLead);
    text.append(formatElapsed(elapsedMs));
    text.append(kAverageLead);
    text.append(hasAverage ? formatElapsed(averageMs) : std::string(texts::kNoAverage));
    if (stats.clearedTiles == kAllTilesCleared)
        text.append(kVictoryLine);
    if (stats.usedHint)
        text.append(kParagraphBreak).append(texts::kUsedHintNote);
    if (stats.usedAutoComplete)
        text.append(kParagraphBreak).append(texts::kUsedAutoCompleteNote);
    return text;
}

void settleGame(Game& game)
{
    Toolkit& tk = game.tk;
    game.window.gameEnding();
    const int tilesLeft = static_cast<int>(findTiles(game, 1, kTileCount).size());
    // Two readings, both before the message shows: reading time is not played.
    const double elapsed = static_cast<double>(tk.uptimeMs() - game.stats.startTick);
    const double sinceStart = static_cast<double>(tk.uptimeMs() - game.stats.startTick);
    const bool hasAverage = game.stats.clearedTiles != 0;
    const double average = hasAverage ? sinceStart / game.stats.clearedTiles : 0.0;
    const std::string message = settlementText(game.stats, tilesLeft, elapsed, average, hasAverage);

    ++game.settlementCount;
    if (game.observer)
        game.observer->settled(game.stats, tilesLeft, message);
    tk.messageBox(message, MessageButtons::Ok);
    resetBoard(game);
}

void resetBoard(Game& game)
{
    // Whatever move is waiting in an effect is over: it belongs to the old game.
    const std::uint64_t serial = ++game.engine.moveSerial;
    game.engine.busy = false;
    game.window.gameEnding();

    removeTiles(game, findTiles(game, 1, kTileCount));

    // A reset run by a handler while the tiles went has rebuilt the board and
    // restarted the game already; building again would double the board.
    if (game.engine.moveSerial != serial && !findTiles(game, 1, kTileCount).empty())
        return;
    // The old game's counters go with its last tile, before the new board
    // stands: the set-up may show the rules, and a game the player starts on
    // the new board while they are open must keep what it counts.
    clearStats(game);
    if (!game.tk.quitRequested())
        game.window.runWindowSetUp();
}

void confirmNewGame(Game& game)
{
    // Asked again while the question is open: the open box gets the answer.
    if (game.tk.raiseMessageBox(texts::kConfirmNewGame))
        return;
    if (game.tk.messageBox(texts::kConfirmNewGame, MessageButtons::OkCancel) == MessageAnswer::Ok)
        resetBoard(game);
}

}  // namespace kalvenor
