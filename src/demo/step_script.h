#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/step_text.h"

namespace kalvenor {

// One line of a step script: the pair of tiles a recorded swap names.
// Step scripts are GBK bytes: lines end with CR LF, each line holds the two
// tile values separated by a comma ("01,91").
struct StepLine {
    int number = 0;           // position in the script, counted from 1; empty lines count
    std::string text;         // the line as written, without its CR LF
    std::int32_t first = 0;   // value of the first field
    std::int32_t second = 0;  // value of the second field
    bool inRange = false;     // both values name a tile, 1..100
};

// Cuts GBK text into the pieces between delimiters. The delimiter is matched
// only at character boundaries (a byte with the high bit set starts a
// two-byte character). Empty text gives no pieces; empty pieces between two
// delimiters count; what follows the last delimiter is a piece only when it
// is not empty. An empty delimiter cuts nothing: the whole text is one piece.
std::vector<std::string> splitText(std::string_view text, std::string_view delimiter);

// Reads one field as a tile value: full-width digits and signs fold to ASCII,
// leading white space is skipped, the longest leading decimal number is read
// and its fraction dropped. No number reads 0. A whole part beyond 32 bits
// saturates to INT32_MIN or INT32_MAX.
std::int32_t readStepNumber(std::string_view field);

// Every line of a script, in order, with its two values. Never fails.
std::vector<StepLine> readStepScript(std::string_view gbk);

// True when some line of the text names two tiles (both values in 1..100):
// a text without one holds nothing that could be replayed.
bool holdsStepLine(std::string_view gbk);

// The same lines one at a time, read only when asked for: a replay that ends
// at its first line costs one line, whatever the length of the text. The text
// is not copied and must outlive the reader. Line numbers stop growing at
// INT_MAX (a text of over two thousand million lines).
class StepScriptReader {
public:
    // Every line keeps its whole text unless `keptTextBytes` bounds it: then a
    // line's `text` holds at most that many of its first bytes (its values are
    // still read from the whole line), so that a line of many megabytes is
    // not copied for a prompt that quotes its beginning.
    explicit StepScriptReader(std::string_view gbk, std::size_t keptTextBytes = std::string_view::npos)
        : text_(gbk), keptTextBytes_(keptTextBytes), done_(gbk.empty())
    {
    }
    // The next line, or nothing once the text is used up.
    std::optional<StepLine> next();

private:
    std::string_view text_;
    std::size_t keptTextBytes_;
    std::size_t pos_ = 0;        // scan position
    std::size_t lineStart_ = 0;  // where the line being scanned began
    int number_ = 0;
    bool done_ = false;
};

}  // namespace kalvenor
