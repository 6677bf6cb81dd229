/*
 * Joins two captions into one step-box line, reserving the exact length first so the string need
 * not grow while it is appended to.
 */
#include "engine/step_line.h"

namespace kalvenor {

std::string stepLineText(std::string_view firstCaption, std::string_view secondCaption)
{
    std::string line;
    line.reserve(firstCaption.size() + kStepFieldSeparator.size() + secondCaption.size() +
                 kStepLineBreak.size());
    line.append(firstCaption);
    line.append(kStepFieldSeparator);
    line.append(secondCaption);
    line.append(kStepLineBreak);
    return line;
}

}  // namespace kalvenor
