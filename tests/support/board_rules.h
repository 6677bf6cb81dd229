#pragma once

// The rules the assembled game keeps whatever arrives, in two tiers. The
// storms (over the in-memory toolkit and over Qt) and the game fuzzer check
// them after every event and report the first one broken.
//
// - Anywhere, after every event however deeply nested: at most one live tile
//   per value and at most 100 tiles; the engine's board holds exactly the
//   values the window's tiles show, each by the tile it names;
//   clearingSteps <= totalSteps.
// - Only between handlers (none on the stack): no move in flight; every live
//   tile captioned with its value, on the 50-pixel grid, one per cell, in the
//   cell the engine's board gives its value; tiles
//   left = 100 - clearedTiles and clearedTiles == clearingSteps; "终止清算"
//   disabled exactly while startTick is 0; tile 100 resting exactly while the
//   hundred rule counts fewer than three clearings; a running game's step box
//   holds one line per counted step; no demonstration left over.
//   Inside a handler these do not hold: a rebuild removes the tiles one by one
//   while events run (the board is partly gone, the counters still the old
//   game's, the menu item still enabled), a swap animation leaves its two
//   tiles between cells, and the final pair's settlement shows its report
//   with both tiles gone and 99 clearing steps for 100 tiles.
//
// Whether a destroyed tile was touched and whether a control window is left
// over are the toolkit's to tell; the callers check those.

#include <optional>
#include <string>

namespace kalvenor {
class Application;
class InspectableToolkit;
}  // namespace kalvenor

namespace kalvenor::testing {

// The first rule of the first tier that the game breaks, or nothing.
std::optional<std::string> brokenRuleAnywhere(Application& app, const InspectableToolkit& tk);

// The first rule of either tier that the game breaks, or nothing.
std::optional<std::string> brokenRuleBetweenHandlers(Application& app, const InspectableToolkit& tk);

}  // namespace kalvenor::testing
