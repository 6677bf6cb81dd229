#pragma once

// How the game writes a tile and a step: the caption on a tile and the line
// the step box records for a swap, which a step script is read back from.

#include <string>
#include <string_view>

#include "rules/position.h"

namespace kalvenor {

// A step line ends with CR LF; its two fields are separated by a comma.
inline constexpr std::string_view kStepLineBreak = "\r\n";
inline constexpr std::string_view kStepFieldSeparator = ",";

// The caption of the tile of value k: "01" … "09", "10" … "100".
std::string tileCaption(int k);

// The line the step box records for one swap: "01,91\r\n".
std::string stepLineText(std::string_view firstCaption, std::string_view secondCaption);

// The step as the step box writes it, without its line end: "01,91".
std::string stepLine(rules::Step step);

}  // namespace kalvenor
