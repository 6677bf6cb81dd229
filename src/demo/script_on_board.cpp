#include "demo/script_on_board.h"

#include <cstdint>
#include <optional>

#include "demo/step_script.h"

namespace kalvenor {

namespace {

// One designated click: the first of a pair waits; a second click on the
// waiting tile changes nothing (the same-tile notice); any other completes
// the pair, which is played whether a player could click its tiles or not.
void click(ScriptOnBoard& played, int value)
{
    if (played.selected == 0) {
        played.selected = value;
        return;
    }
    if (value == played.selected)
        return;
    played.board.play({static_cast<std::uint8_t>(played.selected), static_cast<std::uint8_t>(value)});
    played.selected = 0;
}

}  // namespace

ScriptOnBoard playScriptOnBoard(std::string_view scriptGbk)
{
    ScriptOnBoard played;
    StepScriptReader lines(scriptGbk);
    while (const std::optional<StepLine> line = lines.next()) {
        const rules::Position& board = played.board;
        if (!line->inRange || !board.live(line->first) || !board.live(line->second))
            continue;
        click(played, line->first);
        // The first click may have cleared the second tile, or won.
        if (board.won())
            break;
        if (board.live(line->second))
            click(played, line->second);
        if (board.won())
            break;
    }
    return played;
}

}  // namespace kalvenor
