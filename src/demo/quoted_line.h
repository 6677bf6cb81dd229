#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalvenor {

// How many characters of a script line a prompt quotes before it cuts the
// line short with an ellipsis: enough for any line a player writes by hand
// ("100,100" and a remark), short enough that the box stays one screen line.
inline constexpr std::size_t kQuotedLineChars = 40;

// Enough of a line's first bytes to quote it: kQuotedLineChars characters of
// at most two bytes each, and one byte more to tell that more followed.
inline constexpr std::size_t kQuotedLineBytes = 2 * kQuotedLineChars + 1;

// A script line (GBK bytes) in the form a prompt quotes it, as UTF-8: its
// first kQuotedLineChars characters, then "…" when more followed. Control
// characters show as blanks so that a quote never breaks the box into more
// lines. Costs only the characters it keeps, whatever the line's length.
std::string quotedLine(std::string_view lineGbk);

}  // namespace kalvenor
