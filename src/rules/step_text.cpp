/*
 * Turns tile values and captions into the comma-separated text of a step, with the line break only
 * when the captions are passed in ready-made.
 */
#include "rules/step_text.h"

namespace kalvenor {

std::string tileCaption(int k)
{
    const std::string digits = std::to_string(k);
    // Pads to two digits only: 7 gives "07", 100 stays three long.
    return k < 10 ? "0" + digits : digits;
}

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

std::string stepLine(rules::Step step)
{
    return tileCaption(step.first) + std::string(kStepFieldSeparator) + tileCaption(step.second);
}

}  // namespace kalvenor
