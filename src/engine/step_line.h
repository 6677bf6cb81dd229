#pragma once

// The step-line format: the step box records every swap as one line, and a
// step script is read back from the same lines.

#include <string>
#include <string_view>

namespace kalvenor {

// A step line ends with CR LF; its two fields are separated by a comma.
inline constexpr std::string_view kStepLineBreak = "\r\n";
inline constexpr std::string_view kStepFieldSeparator = ",";

// The line the step box records for one swap: "01,91\r\n".
std::string stepLineText(std::string_view firstCaption, std::string_view secondCaption);

}  // namespace kalvenor
