#include "support/board_rules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "app/application.h"
#include "engine/board.h"
#include "platform/leading_integer.h"
#include "ui/menu_items.h"
#include "ui/tile_effects.h"

namespace kalvenor::testing {
namespace {

std::string number(std::int64_t value)
{
    return std::to_string(value);
}

std::string cell(const Rect& at)
{
    return number(at.left) + "," + number(at.top);
}

std::optional<std::string> brokenTileValues(const std::vector<TileRef>& tiles, const Toolkit& tk)
{
    if (tiles.size() > static_cast<std::size_t>(kTileCount))
        return number(static_cast<std::int64_t>(tiles.size())) + " tiles stand";
    std::array<int, kTileCount + 1> perValue{};
    for (const TileRef tile : tiles) {
        const int value = leadingInteger(tk.tag(tile));
        if (value < 1 || value > kTileCount)
            return "a tile of value " + number(value);
        if (++perValue[static_cast<std::size_t>(value)] > 1)
            return "two live tiles of value " + number(value);
    }
    return std::nullopt;
}

bool onTheGrid(const Rect& at)
{
    return at.left % kTileSize == 0 && at.top % kTileSize == 0 && at.left >= 0 && at.top >= 0 &&
        at.left < kTileSize * kGridSide && at.top < kTileSize * kGridSide && at.width == kTileSize &&
        at.height == kTileSize;
}

std::optional<std::string> brokenTilePlaces(const std::vector<TileRef>& tiles, const Toolkit& tk)
{
    std::set<std::pair<int, int>> cells;
    for (const TileRef tile : tiles) {
        const std::string tag = tk.tag(tile);
        const std::string caption = tk.caption(tile);
        if (caption != tileCaption(leadingInteger(tag)))
            return "tile " + tag + " is captioned " + caption;
        const Rect at = tk.geometry(tile);
        if (!onTheGrid(at))
            return "tile " + tag + " is off the grid at " + cell(at);
        if (!cells.insert({at.left, at.top}).second)
            return "two tiles in the cell " + cell(at);
    }
    return std::nullopt;
}

// Tile 100 rests exactly until three clearings without it have followed.
std::optional<std::string> brokenHundredRule(const Game& game, const Toolkit& tk)
{
    const TileRef hundred = findTileByValue(game, kTileCount);
    if (hundred.isNull())
        return std::nullopt;
    const bool enabled = tk.enabled(hundred);
    // Its caption shows whether it rests.
    if ((tk.captionColour(hundred) == kRestingCaptionColour) == enabled)
        return std::string("tile 100's caption does not show whether it rests");
    if (enabled == (game.engine.hundredCooldown > 2))
        return std::nullopt;
    return std::string("tile 100 is ") + (enabled ? "enabled" : "resting") + " with the hundred rule at " +
        number(game.engine.hundredCooldown);
}

std::int64_t stepLines(const std::string& steps)
{
    std::int64_t lines = 0;
    for (std::size_t at = steps.find("\r\n"); at != std::string::npos; at = steps.find("\r\n", at + 2))
        ++lines;
    return lines;
}

std::optional<std::string> brokenCounters(const Game& game, std::size_t tilesLeft, const Toolkit& tk)
{
    const GameStats& stats = game.stats;
    if (static_cast<int>(tilesLeft) != kTileCount - stats.clearedTiles)
        return number(static_cast<std::int64_t>(tilesLeft)) + " tiles left but " +
            number(stats.clearedTiles) + " cleared";
    if (stats.clearedTiles != stats.clearingSteps)
        return number(stats.clearedTiles) + " tiles cleared in " + number(stats.clearingSteps) +
            " clearing steps";
    const bool settleDisabled = tk.menuDisabled(MenuId::Settle);
    if (settleDisabled != (stats.startTick == 0))
        return std::string("终止清算 is ") + (settleDisabled ? "disabled" : "enabled") + " with startTick " +
            number(stats.startTick);
    if (stats.startTick == 0 && (stats.totalSteps != 0 || stats.clearedTiles != 0))
        return "counters run without a game";
    if (stats.startTick != 0) {
        // Every step line ends with CR LF, and only step lines are written.
        const std::int64_t logged = stepLines(tk.stepText());
        if (logged != stats.totalSteps)
            return "the step box holds " + number(logged) + " lines for " + number(stats.totalSteps) +
                " steps";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> brokenRuleAnywhere(Application& app, const Toolkit& tk)
{
    const Game& game = app.game();
    if (auto broken = brokenTileValues(findTiles(game, 1, kTileCount), tk))
        return broken;
    if (game.stats.clearingSteps > game.stats.totalSteps)
        return "more clearing steps than steps";
    if (game.stats.clearedTiles > kTileCount)
        return "more than 100 tiles cleared";
    if (game.demoMode != app.player().active())
        return "demoMode set outside a demonstration";
    return std::nullopt;
}

std::optional<std::string> brokenRuleBetweenHandlers(Application& app, const Toolkit& tk)
{
    if (auto broken = brokenRuleAnywhere(app, tk))
        return broken;
    const Game& game = app.game();
    if (game.engine.busy)
        return "a move is still in flight";
    const std::vector<TileRef> tiles = findTiles(game, 1, kTileCount);
    if (auto broken = brokenTilePlaces(tiles, tk))
        return broken;
    if (auto broken = brokenHundredRule(game, tk))
        return broken;
    if (auto broken = brokenCounters(game, tiles.size(), tk))
        return broken;
    const DemoPlayer& player = app.player();
    if (player.active() || player.state() != DemoState::Idle || game.demoMode)
        return "a demonstration is left over";
    if (!player.controlWindow().isNull())
        return "the player still names a control window";
    return std::nullopt;
}

}  // namespace kalvenor::testing
