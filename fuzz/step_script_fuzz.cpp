// Fuzzes the step-script reader: whatever the clipboard holds, reading it
// never fails, and what it reads obeys the rules of the format. Each input is
// used three ways: as a whole script, as one field, and cut by a delimiter
// taken from its own first bytes. A broken rule aborts, so libFuzzer keeps
// the input that broke it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "demo/step_script.h"

namespace {

using kalvenor::readStepNumber;
using kalvenor::readStepScript;
using kalvenor::splitText;
using kalvenor::StepLine;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
// Exponents up to this size are checked against the digit-string reading.
constexpr long kCheckedExponent = 4096;

[[noreturn]] void broken(const char* rule)
{
    std::fprintf(stderr, "step script rule broken: %s\n", rule);
    std::abort();
}

void require(bool holds, const char* rule)
{
    if (!holds)
        broken(rule);
}

bool isLeadByte(char c)
{
    return (static_cast<unsigned char>(c) & 0x80U) != 0;
}

// ---- Splitting, written out plainly from the rules -----------------------------

std::vector<std::string> plainSplit(std::string_view text, std::string_view delimiter)
{
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    if (delimiter.empty())
        return {std::string(text)};
    std::string piece;
    std::size_t i = 0;
    while (i + delimiter.size() <= text.size()) {
        if (text.substr(i, delimiter.size()) == delimiter) {
            pieces.push_back(piece);
            piece.clear();
            i += delimiter.size();
        } else if (isLeadByte(text[i])) {
            if (i + 1 == text.size())
                break;
            piece += text.substr(i, 2);
            i += 2;
        } else {
            piece += text[i];
            ++i;
        }
    }
    piece += text.substr(i);
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

std::string join(const std::vector<std::string>& pieces, std::string_view delimiter)
{
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            joined += delimiter;
        joined += pieces[i];
    }
    return joined;
}

void checkSplit(std::string_view text, std::string_view delimiter)
{
    const std::vector<std::string> pieces = splitText(text, delimiter);
    require(pieces == plainSplit(text, delimiter), "splitText agrees with the plain reading of the rules");
    if (delimiter.empty())
        return;
    // Rejoined, the pieces give the text back, less one trailing delimiter
    // that was matched as a delimiter (not swallowed by a two-byte character).
    const std::string joined = join(pieces, delimiter);
    if (joined != text) {
        require(joined + std::string(delimiter) == text,
                "pieces rejoin to the text less a trailing delimiter");
        require(!pieces.empty(), "a trailing delimiter ends a piece");
    }
    require(text.empty() == pieces.empty(), "only the empty text has no pieces");
}

// ---- Numbers, written out with digit strings -------------------------------------

// The ASCII form of a field: full-width digits, signs, points, letters and the
// ideographic space become single bytes.
std::string plainFold(std::string_view field)
{
    std::string folded;
    std::size_t i = 0;
    while (i < field.size()) {
        const auto lead = static_cast<unsigned char>(field[i]);
        if (!isLeadByte(field[i]) || i + 1 == field.size()) {
            folded += field[i++];
            continue;
        }
        const auto trail = static_cast<unsigned char>(field[i + 1]);
        if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE)
            folded += static_cast<char>(trail & 0x7F);
        else if (lead == 0xA1 && trail == 0xA1)
            folded += ' ';
        else if (lead == 0xA1 && trail == 0xAB)
            folded += '~';
        else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF))
            folded += '*';
        else
            folded += field.substr(i, 2);
        i += 2;
    }
    return folded;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value by the rules, through the digit string of the whole part, for
// fields whose exponent is small enough to write out; nothing otherwise.
std::optional<std::int32_t> plainNumber(std::string_view field)
{
    const std::string text = plainFold(field);
    std::size_t i = text.find_first_not_of(" \t\r\n\v\f");
    if (i == std::string::npos)
        return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    std::string whole;
    std::string fraction;
    while (i < text.size() && isDigit(text[i]))
        whole += text[i++];
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        while (j < text.size() && isDigit(text[j]))
            fraction += text[j++];
        if (!whole.empty() || !fraction.empty())
            i = j;
    }
    if (whole.empty() && fraction.empty())
        return 0;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            negativeExponent = text[j++] == '-';
        std::string digits;
        while (j < text.size() && isDigit(text[j]))
            digits += text[j++];
        const std::size_t significant = digits.find_first_not_of('0');
        if (significant != std::string::npos) {
            if (digits.size() - significant > 5)
                return std::nullopt;
            exponent = std::stol(digits.substr(significant));
            if (exponent > kCheckedExponent)
                return std::nullopt;
            if (negativeExponent)
                exponent = -exponent;
        }
    }
    // Move the point: the whole part is the digits left of it.
    const std::string digits = whole + fraction;
    const long places = static_cast<long>(whole.size()) + exponent;
    std::string wholePart;
    if (places > 0) {
        wholePart = digits.substr(
            0, static_cast<std::size_t>(std::min<long>(places, static_cast<long>(digits.size()))));
        if (places > static_cast<long>(digits.size()))
            wholePart.append(static_cast<std::size_t>(places) - digits.size(), '0');
    }
    const std::size_t firstSignificant = wholePart.find_first_not_of('0');
    wholePart = firstSignificant == std::string::npos ? std::string() : wholePart.substr(firstSignificant);
    if (wholePart.size() > 10)
        return negative ? kMin : kMax;
    const long long magnitude = wholePart.empty() ? 0 : std::stoll(wholePart);
    const long long value = negative ? -magnitude : magnitude;
    if (value > kMax)
        return kMax;
    if (value < kMin)
        return kMin;
    return static_cast<std::int32_t>(value);
}

// The full-width form of an ASCII text.
std::string fullWidth(std::string_view ascii)
{
    std::string wide;
    for (const char c : ascii) {
        wide += '\xA3';
        wide += static_cast<char>(static_cast<unsigned char>(c) | 0x80U);
    }
    return wide;
}

void checkNumber(std::string_view field)
{
    const std::int32_t value = readStepNumber(field);
    if (const std::optional<std::int32_t> expected = plainNumber(field))
        require(value == *expected, "readStepNumber agrees with the digit-string reading");
    // The value written back in decimal, plainly or in full width, reads the same.
    const std::string decimal = std::to_string(value);
    require(readStepNumber(decimal) == value, "the decimal rendering reads back");
    require(readStepNumber(fullWidth(decimal)) == value, "the full-width decimal rendering reads back");
    // Blanks before the number and text after it change nothing.
    const std::string spaced = " \t" + std::string(field);
    require(readStepNumber(spaced) == value, "leading blanks are skipped");
    require(readStepNumber(std::string(field) + "x") == value, "trailing text is ignored");
}

// ---- Scripts ---------------------------------------------------------------------------

bool inTileRange(std::int32_t value)
{
    return value >= 1 && value <= 100;
}

void checkScript(std::string_view script)
{
    const std::vector<StepLine> lines = readStepScript(script);
    const std::vector<std::string> texts = splitText(script, "\r\n");
    require(lines.size() == texts.size(), "one step line per line of the text");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const StepLine& line = lines[i];
        require(line.number == static_cast<int>(i + 1), "lines are numbered from 1, empty ones too");
        require(line.text == texts[i], "a line keeps its text as written");
        const std::vector<std::string> fields = splitText(line.text, ",");
        const std::string_view first = fields.empty() ? std::string_view() : std::string_view(fields[0]);
        const std::string_view second = fields.size() < 2 ? std::string_view() : std::string_view(fields[1]);
        require(line.first == readStepNumber(first), "the first value is the first field's number");
        require(line.second == readStepNumber(second), "the second value is the second field's number");
        require(line.inRange == (inTileRange(line.first) && inTileRange(line.second)),
                "inRange exactly when both values name a tile");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkScript(input);
    checkNumber(input);
    checkSplit(input, "\r\n");
    checkSplit(input, ",");
    // A delimiter of one to three bytes taken from the input itself.
    if (size >= 2) {
        const std::size_t length = 1 + static_cast<std::size_t>(data[0] % 3);
        if (size > length)
            checkSplit(input.substr(1 + length), input.substr(1, length));
    }
    return 0;
}
