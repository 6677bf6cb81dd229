#include "engine/move_engine.h"

#include <algorithm>
#include <cstdint>

#include "engine/board.h"
#include "engine/engine_texts.h"
#include "engine/settlement.h"
#include "engine/step_line.h"
#include "platform/leading_integer.h"

namespace kalvenor {

namespace {

using Kind = ClickOutcome::Kind;

// The same-tile notice: exclamation icon, OK, system-modal.

constexpr int kHundred = 100;
constexpr double kSumTolerance = 0.0000001;
constexpr std::string_view kHundredCaption = "100";
// Tile 100 rests until the third clearing without it.
constexpr std::int32_t kHundredRest = 2;
// The clearing before the last pair leaves two tiles.
constexpr std::int32_t kClearedBeforeFinal = 98;
constexpr std::int32_t kAllCleared = 100;

bool overtaken(const Game& game, std::uint64_t serial)
{
    return game.engine.moveSerial != serial || game.tk.quitRequested();
}

// The tile the current click acts on: the event's tile in play, the
// designated tile in a demonstration.
TileRef designatedTile(const Game& game)
{
    return game.demoMode ? game.engine.clickedTile : game.tk.eventSource();
}

void startGame(Game& game)
{
    // 0 means "no game"; the clock never gives it, but keep it free anyway.
    game.stats.startTick = std::max<std::int64_t>(game.tk.uptimeMs(), 1);
    game.tk.setStepText("");
    game.window.offerSettle(true);
}

bool hasPendingSelection(const Game& game)
{
    // A selection whose tile went with a rebuild counts as none.
    return game.engine.firstSelected && tileExists(game, game.engine.selectedTile);
}

ClickOutcome selectFirst(Game& game)
{
    EngineState& e = game.engine;
    e.selectedTile = e.clickedTile;
    game.window.setTileLook(e.selectedTile, true);
    e.firstSelected = true;
    return {Kind::Selected, 0};
}

void setTitle(Game& game, std::string_view text)
{
    game.tk.setCaption(game.tk.mainWindow(), text);
}

void endMove(Game& game)
{
    game.engine.firstSelected = false;
    game.engine.busy = false;
}

ClickOutcome refusePair(Game& game)
{
    EngineState& e = game.engine;
    game.window.playUnlessQuiet(Clip::Refuse);
    setTitle(game, texts::kRefused);
    game.window.setTileLook(e.selectedTile, false);
    game.window.setTileLook(e.clickedTile, false);
    endMove(game);
    return {Kind::Refused, 0};
}

bool isHundred(const Game& game, TileRef tile)
{
    return game.tk.caption(tile) == kHundredCaption;
}

// Tile 100 rests after each clearing it takes part in, until three clearings
// without it have followed.
void applyHundredRule(Game& game)
{
    EngineState& e = game.engine;
    const bool selectedIsHundred = isHundred(game, e.selectedTile);
    if (selectedIsHundred || isHundred(game, e.clickedTile)) {
        e.hundredCooldown = 0;
        const TileRef hundred = selectedIsHundred ? e.selectedTile : e.clickedTile;
        setEnabled(game, hundred, false);
        game.window.showResting(hundred, true);
        e.hundredTile = hundred;
        return;
    }
    ++e.hundredCooldown;
    if (e.hundredCooldown > kHundredRest && tileExists(game, e.hundredTile)) {
        setEnabled(game, e.hundredTile, true);
        game.window.showResting(e.hundredTile, false);
    }
}

ClickOutcome
clearTarget(Game& game, TileRef target, int value, const std::string& equation, std::uint64_t serial)
{
    setTitle(game, equation);
    game.tk.reseedRandom();
    if (!game.demoMode) {
        game.window.clearingFlash(target, equation, TileRef{}, false);
        if (overtaken(game, serial))
            return {Kind::Abandoned, 0};
        game.window.playUnlessQuiet(Clip::Clear);
    }
    ++game.stats.clearedTiles;
    applyHundredRule(game);
    destroyTile(game, target);
    ++game.stats.clearingSteps;
    endMove(game);
    return {Kind::Cleared, value};
}

ClickOutcome finishGame(Game& game, std::uint64_t serial)
{
    EngineState& e = game.engine;
    if (game.demoMode)
        game.window.playEvenWhenQuiet(Clip::Finale);
    else
        game.window.playUnlessQuiet(Clip::Finale);
    game.window.clearingFlash(e.selectedTile, texts::kFinale, e.clickedTile, true);
    if (overtaken(game, serial))
        return {Kind::Abandoned, 0};
    destroyTile(game, e.selectedTile);
    destroyTile(game, e.clickedTile);
    endMove(game);
    game.stats.clearedTiles = kAllCleared;
    ++game.stats.clearingSteps;
    settleGame(game);
    return {Kind::Final, kHundred};
}

ClickOutcome swapPair(Game& game, std::uint64_t serial)
{
    EngineState& e = game.engine;
    Toolkit& tk = game.tk;
    tk.appendStepText(stepLineText(tk.caption(e.selectedTile), tk.caption(e.clickedTile)));

    game.window.swapBlink();
    if (overtaken(game, serial))
        return {Kind::Abandoned, 0};
    game.window.animateSwap();
    if (overtaken(game, serial))
        return {Kind::Abandoned, 0};

    ++game.stats.totalSteps;
    const int value = resultValue(tileNumber(game, e.selectedTile), tileNumber(game, e.clickedTile));
    if (game.stats.clearedTiles == kClearedBeforeFinal && value == kHundred)
        return finishGame(game, serial);

    const TileRef target = findTileByValue(game, value);
    const std::string equation = equationText(tk.caption(e.selectedTile), tk.caption(e.clickedTile));
    if (target.isNull()) {
        endMove(game);
        setTitle(game, equation + std::string(texts::kTargetGone));
        return {Kind::SwapOnly, value};
    }
    return clearTarget(game, target, value, equation, serial);
}

ClickOutcome resolvePair(Game& game)
{
    EngineState& e = game.engine;
    e.busy = true;
    const std::uint64_t serial = ++e.moveSerial;
    game.window.setTileLook(e.clickedTile, true);
    if (!sameLine(game, e.selectedTile, e.clickedTile))
        return refusePair(game);
    return swapPair(game, serial);
}

// A caption read as a decimal number, as the sum of a move takes it.
double captionValue(std::string_view caption)
{
    return static_cast<double>(leadingInteger(caption));
}

}  // namespace

int resultValue(int first, int second)
{
    const long long sum = static_cast<long long>(first) + second;
    return static_cast<int>(sum > kHundred ? sum - kHundred : sum);
}

std::string equationText(std::string_view firstCaption, std::string_view secondCaption)
{
    const double sum = captionValue(firstCaption) + captionValue(secondCaption);
    std::string text;
    text.append(firstCaption);
    text.append(" + ");
    text.append(secondCaption);
    text.append(" = ");
    text.append(formatNumber(sum));
    if (sum - kHundred > kSumTolerance) {
        text.append("(");
        text.append(formatNumber(sum - kHundred));
        text.append(")");
    }
    return text;
}

ClickOutcome onTileClick(Game& game)
{
    EngineState& e = game.engine;
    if (e.busy)
        return {Kind::Dropped, 0};
    // A click that names no live tile (a demonstration's last tile, cleared
    // by its step) has nothing to act on.
    if (!tileExists(game, designatedTile(game)))
        return {Kind::Dropped, 0};
    if (!game.demoMode)
        game.window.playUnlessQuiet(Clip::Click);
    if (game.stats.startTick == 0)
        startGame(game);
    if (!game.demoMode)
        e.clickedTile = game.tk.eventSource();

    if (!hasPendingSelection(game))
        return selectFirst(game);
    if (e.clickedTile == e.selectedTile) {
        game.tk.showNotice(texts::kSameTile);
        return {Kind::SameTile, 0};
    }
    return resolvePair(game);
}

void onTileRightClick(Game& game)
{
    EngineState& e = game.engine;
    if (e.busy)
        return;
    const TileRef tile = game.tk.eventSource();
    if (e.firstSelected && tile == e.selectedTile && tileExists(game, tile)) {
        game.window.playUnlessQuiet(Clip::Cancel);
        e.firstSelected = false;
        e.selectedTile = TileRef{};
        game.window.setTileLook(tile, false);
        return;
    }
    game.window.showPopupMenu();
}

}  // namespace kalvenor
