#include "engine/move_engine.h"

#include <algorithm>
#include <cstdint>

#include "engine/board.h"
#include "engine/engine_texts.h"
#include "engine/move_serial.h"
#include "engine/settlement.h"
#include "platform/leading_integer.h"
#include "rules/step_text.h"

namespace kalvenor {

namespace {

using Kind = ClickOutcome::Kind;

using rules::kHundred;
constexpr double kSumTolerance = 0.0000001;
constexpr std::int32_t kAllCleared = 100;

// Who clicked: the player hears each click and watches each clearing flash;
// a demonstration plays its steps silently and without the flash, and sounds
// its winning pair even in quiet mode.
enum class ClickedBy { Player, Demonstration };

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

// The step of the pair: the values of the selected and the clicked tile.
rules::Step pairStep(const Game& game)
{
    return {static_cast<std::uint8_t>(valueOf(game, game.engine.selectedTile)),
            static_cast<std::uint8_t>(valueOf(game, game.engine.clickedTile))};
}

// Tile 100 rests after each clearing it takes part in, until three clearings
// without it have followed: the board has counted the clearing, the tiles
// show what it says.
void applyHundredRule(Game& game, rules::Step step)
{
    EngineState& e = game.engine;
    if (step.first == kHundred || step.second == kHundred) {
        const TileRef hundred = step.first == kHundred ? e.selectedTile : e.clickedTile;
        setEnabled(game, hundred, false);
        game.window.showResting(hundred, true);
        e.hundredTile = hundred;
        return;
    }
    if (game.position.hundredCooldown() >= rules::kHundredRestClearings && tileExists(game, e.hundredTile)) {
        setEnabled(game, e.hundredTile, true);
        game.window.showResting(e.hundredTile, false);
    }
}

ClickOutcome clearTarget(Game& game,
                         rules::Step step,
                         TileRef target,
                         int value,
                         const std::string& equation,
                         std::uint64_t serial,
                         ClickedBy by)
{
    setTitle(game, equation);
    game.tk.reseedRandom();
    if (by == ClickedBy::Player) {
        game.window.clearingFlash(target, equation, TileRef{}, false);
        if (overtaken(game, serial))
            return {Kind::Abandoned, 0};
        game.window.playUnlessQuiet(Clip::Clear);
    }
    ++game.stats.clearedTiles;
    game.position.clearResult(step);
    applyHundredRule(game, step);
    destroyTile(game, target);
    ++game.stats.clearingSteps;
    endMove(game);
    return {Kind::Cleared, value};
}

ClickOutcome finishGame(Game& game, rules::Step step, std::uint64_t serial, ClickedBy by)
{
    EngineState& e = game.engine;
    if (by == ClickedBy::Demonstration)
        game.window.playEvenWhenQuiet(Clip::Finale);
    else
        game.window.playUnlessQuiet(Clip::Finale);
    game.window.clearingFlash(e.selectedTile, texts::kFinale, e.clickedTile, true);
    if (overtaken(game, serial))
        return {Kind::Abandoned, 0};
    game.position.clearFinalPair(step);
    destroyTile(game, e.selectedTile);
    destroyTile(game, e.clickedTile);
    endMove(game);
    game.stats.clearedTiles = kAllCleared;
    ++game.stats.clearingSteps;
    settleGame(game);
    return {Kind::Final, kHundred};
}

ClickOutcome swapPair(Game& game, rules::Step step, std::uint64_t serial, ClickedBy by)
{
    const std::string first = tileCaption(step.first);
    const std::string second = tileCaption(step.second);
    game.tk.appendStepText(stepLineText(first, second));

    game.window.swapBlink();
    if (overtaken(game, serial))
        return {Kind::Abandoned, 0};
    game.window.animateSwap();
    if (overtaken(game, serial))
        return {Kind::Abandoned, 0};
    // The glide has ended: the two tiles stand in each other's cells.
    game.position.exchange(step);

    ++game.stats.totalSteps;
    const int value = rules::stepResult(step.first, step.second);
    // The game's own count of cleared tiles says when the last two come.
    if (rules::finalPair(game.stats.clearedTiles, value))
        return finishGame(game, step, serial, by);

    const TileRef target = findTileByValue(game, value);
    const std::string equation = equationText(first, second);
    if (target.isNull()) {
        endMove(game);
        setTitle(game, equation + std::string(texts::kTargetGone));
        return {Kind::SwapOnly, value};
    }
    return clearTarget(game, step, target, value, equation, serial, by);
}

ClickOutcome resolvePair(Game& game, ClickedBy by)
{
    EngineState& e = game.engine;
    e.busy = true;
    const std::uint64_t serial = ++e.moveSerial;
    game.window.setTileLook(e.clickedTile, true);
    const rules::Step step = pairStep(game);
    if (!game.position.inOneLine(step.first, step.second))
        return refusePair(game);
    return swapPair(game, step, serial, by);
}

// A caption read as a decimal number, as the sum of a move takes it.
double captionValue(std::string_view caption)
{
    return static_cast<double>(leadingInteger(caption));
}

}  // namespace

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

namespace {

ClickOutcome click(Game& game, TileRef tile, ClickedBy by)
{
    EngineState& e = game.engine;
    if (e.busy)
        return {Kind::Dropped, 0};
    // A click that names no live tile (a demonstration's last tile, cleared
    // by its step) has nothing to act on.
    if (!tileExists(game, tile))
        return {Kind::Dropped, 0};
    if (by == ClickedBy::Player)
        game.window.playUnlessQuiet(Clip::Click);
    if (game.stats.startTick == 0)
        startGame(game);
    e.clickedTile = tile;

    if (!hasPendingSelection(game))
        return selectFirst(game);
    if (e.clickedTile == e.selectedTile) {
        game.tk.showNotice(texts::kSameTile);
        return {Kind::SameTile, 0};
    }
    return resolvePair(game, by);
}

}  // namespace

ClickOutcome onTileClick(Game& game, TileRef tile)
{
    return click(game, tile, ClickedBy::Player);
}

ClickOutcome onDemonstrationClick(Game& game, TileRef tile)
{
    return click(game, tile, ClickedBy::Demonstration);
}

void onTileRightClick(Game& game, TileRef tile)
{
    EngineState& e = game.engine;
    if (e.busy)
        return;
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
