#pragma once

// A step script replayed on an in-memory board, exactly as the demonstration
// plays it in the window, with a record of what each line did, of every
// settlement and of the board when the lines have ended. The replay tool
// prints these records.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "demo/demo_player.h"
#include "engine/board.h"
#include "engine/game.h"
#include "engine/move_engine.h"

namespace kalvenor {

enum class ScriptEncoding { Utf8, Gbk };

// The script the player reads (GBK bytes) from the bytes the tool was given:
// UTF-8 text is converted, a character GBK cannot hold becoming "?"; GBK
// bytes are taken as they are.
std::string scriptFromInput(std::string_view bytes, ScriptEncoding encoding);

struct ReplayOptions {
    // Answer No to the first prompt about a line that cannot be played, which
    // ends the demonstration; otherwise every prompt is answered Yes.
    bool stopOnError = false;
};

// One line of the script: skipped after a prompt, or played with two clicks.
struct LineRecord {
    int number = 0;
    std::string text;  // the line as written, decoded from GBK
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::optional<DemoObserver::Skip> skipped;
    // One outcome per click of a played line; a click that was not made (the
    // line's first click ended the demonstration, or cleared the second tile)
    // reads Dropped. Empty for a skipped line.
    std::vector<ClickOutcome> clicks;
    std::string title;  // the main window's title after the line
};

// A settlement as the game reported it.
struct SettlementRecord {
    GameStats stats;
    int tilesLeft = 0;
    bool victory = false;
    std::string message;
};

// The board when the lines have ended, before the demonstration's closing
// settlement.
struct EndRecord {
    std::array<int, kTileCount> cells{};  // row by row from the top left; 0 for an empty cell
    GameStats stats;
    std::int32_t hundredCooldown = 0;
    bool hundredEnabled = false;  // tile 100 is on the board and takes clicks
    std::string stepLog;
    bool tileSelected = false;  // a first tile waits for its partner
};

// The lines that followed the final pair: the game was over, they were not
// played. Only given when there are any.
struct UnplayedRecord {
    int finalLine = 0;  // the line of the final pair
    int lines = 0;      // how many lines came after it
};

using ReplayRecord = std::variant<LineRecord, SettlementRecord, EndRecord, UnplayedRecord>;
using ReplaySink = std::function<void(const ReplayRecord&)>;

// Replays `scriptGbk` on a fresh board and hands every record to `sink` as it
// happens: the lines in order, each settlement right after the line inside
// which it ran, the end record, then the closing settlement if any, and last
// the lines left after a final pair if any.
void replayScript(std::string_view scriptGbk, const ReplayOptions& options, const ReplaySink& sink);
// The same, collected.
std::vector<ReplayRecord> replayScript(std::string_view scriptGbk, const ReplayOptions& options = {});

}  // namespace kalvenor
