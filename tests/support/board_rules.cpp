/*
 * Checks the running game against its own rules by comparing three sources: the controls the
 * toolkit holds, the engine's board and the game's counters. Each check returns the first breach
 * as a sentence, or nullopt when its rules hold, and the two entry points at the end pass that on
 * unchanged. One covers what must hold even during a move; the other repeats it and adds what
 * holds between handlers. Order matters, because later checks rely on values that earlier ones
 * have vetted.
 */
#include "support/board_rules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "app/application.h"
#include "engine/board.h"
#include "platform/inspectable_toolkit.h"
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

// Gaps in the values are accepted, since cleared tiles leave theirs unused; repeats and values
// outside 1 to kTileCount are not.
std::optional<std::string> brokenTileValues(const std::vector<TileRef>& tiles, const InspectableToolkit& tk)
{
    if (tiles.size() > static_cast<std::size_t>(kTileCount))
        return number(static_cast<std::int64_t>(tiles.size())) + " tiles stand";
    // One slot more than kTileCount lets a value serve as its own index; slot 0 stays unused.
    std::array<int, kTileCount + 1> perValue{};
    for (const TileRef tile : tiles) {
        const int value = leadingInteger(tk.tag(tile));
        // This must come before the array is indexed: a value of 0 or kTileCount + 1 is reported
        // here and never becomes a subscript.
        if (value < 1 || value > kTileCount)
            return "a tile of value " + number(value);
        if (++perValue[static_cast<std::size_t>(value)] > 1)
            return "two live tiles of value " + number(value);
    }
    return std::nullopt;
}

// A remainder of 0 is not enough: a left of -kTileSize or of kTileSize * kGridSide also gives 0,
// so the bounds are tested too. The last column accepted starts at kTileSize * (kGridSide - 1).
bool onTheGrid(const Rect& at)
{
    return at.left % kTileSize == 0 && at.top % kTileSize == 0 && at.left >= 0 && at.top >= 0 &&
        at.left < kTileSize * kGridSide && at.top < kTileSize * kGridSide && at.width == kTileSize &&
        at.height == kTileSize;
}

std::optional<std::string> brokenTilePlaces(const std::vector<TileRef>& tiles, const InspectableToolkit& tk)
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
        // The set refuses a corner it already holds. Comparing corners is enough to compare cells,
        // because onTheGrid has just passed this one.
        if (!cells.insert({at.left, at.top}).second)
            return "two tiles in the cell " + cell(at);
    }
    return std::nullopt;
}

// The tiles on the window as the toolkit holds them, read from the controls
// themselves and not from the engine's board.
std::vector<TileRef> tilesOnWindow(const InspectableToolkit& tk)
{
    std::vector<TileRef> tiles;
    for (const Ref control : tk.findControls(tk.mainWindow(), 1, kTileCount)) {
        // Counting the template or the step box as a tile would upset every check built on this
        // list.
        if (control != tk.tileTemplate() && control != tk.stepBox())
            tiles.push_back(control);
    }
    return tiles;
}

// The engine's board holds exactly the values the window shows, each drawn
// by the tile the engine names for it.
std::optional<std::string> brokenBoardValues(const Game& game, const InspectableToolkit& tk)
{
    if (!tk.exists(tk.mainWindow()))
        return std::nullopt;  // the program is ending: the window went with its tiles
    // Filled going from window to board, then read going from board to window. With 3 and 5 on the
    // window and 3, 5 and 7 live, the first loop passes and the second reports 7.
    std::array<bool, kTileCount + 1> shown{};
    for (const TileRef tile : tilesOnWindow(tk)) {
        const int value = leadingInteger(tk.tag(tile));
        if (value < 1 || value > kTileCount)
            continue;  // brokenTileValues tells
        shown[static_cast<std::size_t>(value)] = true;
        if (!game.position.live(value))
            return "tile " + number(value) + " stands on the window but not on the board";
        // A matching value does not suffice: the engine must name this very control, not another
        // one with the same tag.
        if (game.tiles.tile(value) != tile)
            return "the board names another tile for " + number(value);
    }
    for (int value = 1; value <= kTileCount; ++value) {
        if (game.position.live(value) && !shown[static_cast<std::size_t>(value)])
            return "value " + number(value) + " is on the board but no tile shows it";
    }
    return std::nullopt;
}

// Between moves every tile stands in the cell the board gives its value.
std::optional<std::string> brokenBoardPlaces(const Game& game, const InspectableToolkit& tk)
{
    // The value goes to the board without a range test here, so brokenTileValues has to pass
    // first.
    for (const TileRef tile : tilesOnWindow(tk)) {
        const int value = leadingInteger(tk.tag(tile));
        if (!game.position.live(value))
            continue;
        const Point place = cellPlace(game.position.cellOf(value));
        const Rect at = tk.geometry(tile);
        if (at.left != place.x || at.top != place.y)
            return "tile " + number(value) + " stands at " + cell(at) + ", the board says cell " +
                number(game.position.cellOf(value));
    }
    return std::nullopt;
}

// Tile 100 rests exactly until three clearings without it have followed.
std::optional<std::string> brokenHundredRule(const Game& game, const InspectableToolkit& tk)
{
    const TileRef hundred = findTileByValue(game, kTileCount);
    if (hundred.isNull())
        return std::nullopt;
    // Being enabled and wearing the resting colour must be opposites, so the breach is the two
    // being equal, both true or both false.
    const bool enabled = tk.enabled(hundred);
    // Its caption shows whether it rests.
    if ((tk.captionColour(hundred) == kRestingCaptionColour) == enabled)
        return std::string("tile 100's caption does not show whether it rests");
    if (enabled == game.position.clickable(kTileCount))
        return std::nullopt;
    return std::string("tile 100 is ") + (enabled ? "enabled" : "resting") + " with the hundred rule at " +
        number(game.position.hundredCooldown());
}

// Counts line ends, not lines of text: "a\r\nb\r\n" matches at 1 and 4 and gives 2, while a tail
// without CR LF adds nothing. Empty text gives 0.
std::int64_t stepLines(const std::string& steps)
{
    std::int64_t lines = 0;
    for (std::size_t at = steps.find("\r\n"); at != std::string::npos; at = steps.find("\r\n", at + 2))
        ++lines;
    return lines;
}

// tilesLeft is counted from the window, so the first test ties the counters to what is shown: 97
// tiles left demands 3 cleared.
std::optional<std::string>
brokenCounters(const Game& game, std::size_t tilesLeft, const InspectableToolkit& tk)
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
    // clearingSteps needs no test of its own, as it was found equal to clearedTiles above.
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

// Usable in the middle of a move, so it leaves out tile places and compares counters by upper
// bounds alone.
std::optional<std::string> brokenRuleAnywhere(Application& app, const InspectableToolkit& tk)
{
    const Game& game = app.game();
    if (auto broken = brokenTileValues(tilesOnWindow(tk), tk))
        return broken;
    if (auto broken = brokenBoardValues(game, tk))
        return broken;
    // Between handlers brokenCounters asks for more, with clearing steps matching cleared tiles
    // exactly.
    if (game.stats.clearingSteps > game.stats.totalSteps)
        return "more clearing steps than steps";
    if (game.stats.clearedTiles > kTileCount)
        return "more than 100 tiles cleared";
    return std::nullopt;
}

std::optional<std::string> brokenRuleBetweenHandlers(Application& app, const InspectableToolkit& tk)
{
    if (auto broken = brokenRuleAnywhere(app, tk))
        return broken;
    const Game& game = app.game();
    // Stops before the place checks, which hold only between moves.
    if (game.engine.busy)
        return "a move is still in flight";
    const std::vector<TileRef> tiles = tilesOnWindow(tk);
    if (auto broken = brokenTilePlaces(tiles, tk))
        return broken;
    if (auto broken = brokenBoardPlaces(game, tk))
        return broken;
    if (auto broken = brokenHundredRule(game, tk))
        return broken;
    if (auto broken = brokenCounters(game, tiles.size(), tk))
        return broken;
    // Both must agree that nothing is playing: an inactive player in a state other than Idle is
    // still a breach.
    const DemoPlayer& player = app.player();
    if (player.active() || player.state() != DemoState::Idle)
        return "a demonstration is left over";
    if (!player.controlWindow().isNull())
        return "the player still names a control window";
    return std::nullopt;
}

}  // namespace kalvenor::testing
