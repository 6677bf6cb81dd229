/*
 * Appends each callback's data to public fields, then runs the test's optional action.
 */
#include "support/line_log.h"

#include "engine/board.h"
#include "rules/step_text.h"

namespace kalvenor::testing {

void LineLog::lineSkipped(const StepLine& line, Skip why)
{
    skipped.push_back({line.number, why});
}

void LineLog::linePlayed(const StepLine& line, ClickOutcome first, ClickOutcome second)
{
    // Logged before afterLine runs, so the action already finds this line in played and
    // playedSteps.
    played.push_back({line.number, first, second});
    playedSteps += stepLineText(tileCaption(line.first), tileCaption(line.second));
    if (afterLine)
        afterLine();
}

void LineLog::linesEnded()
{
    ++ended;
    if (atEnd)
        atEnd();
}

}  // namespace kalvenor::testing
