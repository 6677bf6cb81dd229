#include "demo/step_script.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "rules/step_text.h"

namespace kalvenor {
namespace {

constexpr std::string_view kLineBreak = kStepLineBreak;
constexpr std::string_view kFieldSeparator = kStepFieldSeparator;
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// Two-byte GBK characters that read as ASCII inside a number field.
constexpr unsigned char kFullWidthLead = 0xA3;  // 0xA3 0xA1..0xFE: full-width ASCII
constexpr unsigned char kFullWidthFirst = 0xA1;
constexpr unsigned char kFullWidthLast = 0xFE;
constexpr unsigned char kSymbolLead = 0xA1;
constexpr unsigned char kIdeographicSpace = 0xA1;  // 0xA1 0xA1
constexpr unsigned char kWaveDash = 0xAB;          // 0xA1 0xAB
constexpr unsigned char kStarFirst = 0xEE;         // 0xA1 0xEE and 0xA1 0xEF
constexpr unsigned char kStarSecond = 0xEF;

constexpr std::int32_t kFirstTile = 1;
constexpr std::int32_t kLastTile = 100;

// 2^31: the largest magnitude a signed 32-bit value holds (as INT32_MIN);
// whole parts are counted up to it and no further.
constexpr std::uint64_t kSaturatedMagnitude = std::uint64_t{1} << 31;
// An exponent this large already empties or overflows any field that fits
// in memory; clamping to it keeps the arithmetic below free of overflow.
constexpr std::int64_t kExponentLimit = 100'000'000'000'000'000;

unsigned char byteAt(std::string_view text, std::size_t pos)
{
    return static_cast<unsigned char>(text[pos]);
}

bool startsTwoByteCharacter(unsigned char byte)
{
    return (byte & 0x80U) != 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Where the first byte at or after pos that equals stopAt or starts a
// two-byte character stands; the end of the text when there is none. Eight
// bytes are tested at a time: a script line may run to many megabytes.
std::size_t skipPlainBytes(std::string_view text, std::size_t pos, unsigned char stopAt)
{
    constexpr std::uint64_t kEveryByte = 0x0101010101010101U;
    constexpr std::uint64_t kHighBits = 0x8080808080808080U;
    const std::uint64_t stopPattern = kEveryByte * stopAt;
    while (text.size() - pos >= sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + pos, sizeof word);
        const std::uint64_t matches = word ^ stopPattern;  // a zero byte where stopAt stands
        const std::uint64_t zeroByte = (matches - kEveryByte) & ~matches & kHighBits;
        if ((zeroByte | (word & kHighBits)) != 0) {
            break;
        }
        pos += sizeof word;
    }
    while (pos < text.size() && byteAt(text, pos) != stopAt && !startsTwoByteCharacter(byteAt(text, pos))) {
        ++pos;
    }
    return pos;
}

// Finds the next piece of text between delimiters, starting the scan at pos
// for a piece that began at pieceStart. Returns the piece and moves both past
// its delimiter; at the end of the text returns what is left (when not
// empty) and sets finished. An empty delimiter never matches.
std::optional<std::string_view> nextPiece(std::string_view text,
                                          std::string_view delimiter,
                                          std::size_t& pos,
                                          std::size_t& pieceStart,
                                          bool& finished)
{
    // One-byte characters that cannot start the delimiter are passed over
    // in bulk: a line of many megabytes costs little more than a copy.
    const unsigned char delimiterStart =
        delimiter.empty() ? 0 : static_cast<unsigned char>(delimiter.front());
    while (!delimiter.empty() && text.size() - pos >= delimiter.size()) {
        pos = skipPlainBytes(text, pos, delimiterStart);
        if (text.size() - pos < delimiter.size()) {
            break;
        }
        if (text.compare(pos, delimiter.size(), delimiter) == 0) {
            const std::string_view piece = text.substr(pieceStart, pos - pieceStart);
            pos += delimiter.size();
            pieceStart = pos;
            return piece;
        }
        if (startsTwoByteCharacter(byteAt(text, pos))) {
            if (pos + 1 == text.size()) {
                break;  // a lead byte with nothing after it ends the scan
            }
            pos += 2;
        } else {
            ++pos;
        }
    }
    finished = true;
    if (pieceStart < text.size()) {
        return text.substr(pieceStart);
    }
    return std::nullopt;
}

// Hands the pieces of text between delimiters, as views into text, to
// onPiece in order, until onPiece returns false.
template <typename OnPiece>
void scanPieces(std::string_view text, std::string_view delimiter, OnPiece onPiece)
{
    std::size_t pos = 0;
    std::size_t pieceStart = 0;
    bool finished = text.empty();
    while (!finished) {
        const std::optional<std::string_view> piece = nextPiece(text, delimiter, pos, pieceStart, finished);
        if (piece && !onPiece(*piece)) {
            return;
        }
    }
}

std::vector<std::string_view> splitPieces(std::string_view text, std::string_view delimiter)
{
    std::vector<std::string_view> pieces;
    scanPieces(text, delimiter, [&pieces](std::string_view piece) {
        pieces.push_back(piece);
        return true;
    });
    return pieces;
}

// The ASCII form of one two-byte character, or 0 when it has none.
char foldedCharacter(unsigned char lead, unsigned char trail)
{
    if (lead == kFullWidthLead && trail >= kFullWidthFirst && trail <= kFullWidthLast) {
        return static_cast<char>(trail & 0x7FU);
    }
    if (lead == kSymbolLead) {
        switch (trail) {
        case kIdeographicSpace: return ' ';
        case kWaveDash: return '~';
        case kStarFirst:
        case kStarSecond: return '*';
        default: break;
        }
    }
    return '\0';
}

// Where the run of one-byte characters that starts at pos ends.
std::size_t endOfAsciiRun(std::string_view text, std::size_t pos)
{
    constexpr unsigned char kAnyLeadByte = 0x80;  // a lead byte stops the run anyway
    return skipPlainBytes(text, pos, kAnyLeadByte);
}

// Full-width digits, signs, points and spaces become their ASCII bytes;
// every other byte or character stays as it is. Runs of one-byte characters
// are copied whole.
std::string foldFullWidth(std::string_view field)
{
    std::string folded;
    folded.reserve(field.size());
    std::size_t pos = 0;
    while (pos < field.size()) {
        const std::size_t runEnd = endOfAsciiRun(field, pos);
        folded.append(field.substr(pos, runEnd - pos));
        pos = runEnd;
        if (pos == field.size()) {
            break;
        }
        const unsigned char lead = byteAt(field, pos);
        if (pos + 1 == field.size()) {
            folded.push_back(static_cast<char>(lead));
            break;
        }
        const char ascii = foldedCharacter(lead, byteAt(field, pos + 1));
        if (ascii != '\0') {
            folded.push_back(ascii);
        } else {
            folded.append(field.substr(pos, 2));
        }
        pos += 2;
    }
    return folded;
}

std::size_t skipWhiteSpace(std::string_view text, std::size_t pos)
{
    const std::size_t first = text.find_first_not_of(kWhiteSpace, pos);
    return first == std::string_view::npos ? text.size() : first;
}

std::string_view takeDigits(std::string_view text, std::size_t& pos)
{
    const std::size_t start = pos;
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
    }
    return text.substr(start, pos - start);
}

bool takeSign(std::string_view text, std::size_t& pos)
{
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        return text[pos++] == '-';
    }
    return false;
}

// A decimal number as written: sign, digits before and after the point and
// the power of ten that follows.
struct DecimalNumber {
    bool negative = false;
    std::string_view wholeDigits;
    std::string_view fractionDigits;
    std::int64_t exponent = 0;
};

// The exponent part "e", sign, digits, clamped to kExponentLimit; when no
// digits follow the "e" the number ends before it and the exponent is 0.
std::int64_t takeExponent(std::string_view text, std::size_t& pos)
{
    if (pos >= text.size() || (text[pos] != 'e' && text[pos] != 'E')) {
        return 0;
    }
    std::size_t digitsPos = pos + 1;
    const bool negative = takeSign(text, digitsPos);
    const std::string_view digits = takeDigits(text, digitsPos);
    if (digits.empty()) {
        return 0;
    }
    std::int64_t exponent = 0;
    for (const char digit : digits) {
        if (exponent < kExponentLimit) {
            exponent = std::min(exponent * 10 + (digit - '0'), kExponentLimit);
        }
    }
    pos = digitsPos;
    return negative ? -exponent : exponent;
}

// Reads the longest leading decimal number; false when there is none.
bool takeDecimalNumber(std::string_view text, std::size_t pos, DecimalNumber& number)
{
    number.negative = takeSign(text, pos);
    number.wholeDigits = takeDigits(text, pos);
    if (pos < text.size() && text[pos] == '.') {
        std::size_t fractionPos = pos + 1;
        number.fractionDigits = takeDigits(text, fractionPos);
        if (!number.wholeDigits.empty() || !number.fractionDigits.empty()) {
            pos = fractionPos;
        }
    }
    if (number.wholeDigits.empty() && number.fractionDigits.empty()) {
        return false;
    }
    number.exponent = takeExponent(text, pos);
    return true;
}

// The digit at a place of the number's whole part once the point has moved
// by the exponent; places past the written digits are zeros.
int digitAt(const DecimalNumber& number, std::uint64_t place)
{
    const std::uint64_t wholeCount = number.wholeDigits.size();
    if (place < wholeCount) {
        return number.wholeDigits[place] - '0';
    }
    const std::uint64_t fractionPlace = place - wholeCount;
    if (fractionPlace < number.fractionDigits.size()) {
        return number.fractionDigits[fractionPlace] - '0';
    }
    return 0;
}

// The magnitude of the whole part, truncated toward zero, capped at
// kSaturatedMagnitude. Linear in the number of written digits: past them
// a zero stays zero and anything else passes the cap within eleven places.
std::uint64_t wholeMagnitude(const DecimalNumber& number)
{
    const std::int64_t places = static_cast<std::int64_t>(number.wholeDigits.size()) + number.exponent;
    if (places <= 0) {
        return 0;
    }
    const std::uint64_t writtenDigits = number.wholeDigits.size() + number.fractionDigits.size();
    std::uint64_t magnitude = 0;
    for (std::uint64_t place = 0; place < static_cast<std::uint64_t>(places); ++place) {
        if (place >= writtenDigits && magnitude == 0) {
            break;
        }
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(digitAt(number, place));
        if (magnitude > kSaturatedMagnitude) {
            return kSaturatedMagnitude;
        }
    }
    return magnitude;
}

std::int32_t saturatedValue(bool negative, std::uint64_t magnitude)
{
    if (negative) {
        if (magnitude >= kSaturatedMagnitude) {
            return std::numeric_limits<std::int32_t>::min();
        }
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude >= kSaturatedMagnitude) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(magnitude);
}

bool isTileValue(std::int32_t value)
{
    return value >= kFirstTile && value <= kLastTile;
}

// The first two fields of a line; a missing field is the empty text.
std::array<std::string_view, 2> firstTwoFields(std::string_view line)
{
    std::array<std::string_view, 2> fields;
    std::size_t taken = 0;
    scanPieces(line, kFieldSeparator, [&fields, &taken](std::string_view field) {
        fields[taken++] = field;
        return taken < fields.size();
    });
    return fields;
}

StepLine readStepLine(int number, std::string_view line, std::size_t keptTextBytes)
{
    const std::array<std::string_view, 2> fields = firstTwoFields(line);
    StepLine step;
    step.number = number;
    step.text = std::string(line.substr(0, keptTextBytes));
    step.first = readStepNumber(fields[0]);
    step.second = readStepNumber(fields[1]);
    step.inRange = isTileValue(step.first) && isTileValue(step.second);
    return step;
}

}  // namespace

std::vector<std::string> splitText(std::string_view text, std::string_view delimiter)
{
    const std::vector<std::string_view> views = splitPieces(text, delimiter);
    std::vector<std::string> pieces;
    pieces.reserve(views.size());
    for (const std::string_view piece : views) {
        pieces.emplace_back(piece);
    }
    return pieces;
}

namespace {

std::int32_t readAsciiNumber(std::string_view field)
{
    DecimalNumber number;
    if (!takeDecimalNumber(field, skipWhiteSpace(field, 0), number)) {
        return 0;
    }
    return saturatedValue(number.negative, wholeMagnitude(number));
}

}  // namespace

std::int32_t readStepNumber(std::string_view field)
{
    // A field of one-byte characters has nothing to fold: it is read where it
    // stands, uncopied.
    if (endOfAsciiRun(field, 0) == field.size()) {
        return readAsciiNumber(field);
    }
    return readAsciiNumber(foldFullWidth(field));
}

std::vector<StepLine> readStepScript(std::string_view gbk)
{
    std::vector<StepLine> steps;
    StepScriptReader reader(gbk);
    while (std::optional<StepLine> line = reader.next()) {
        steps.push_back(std::move(*line));
    }
    return steps;
}

bool holdsStepLine(std::string_view gbk)
{
    // No line's text is kept: only its values are looked at.
    StepScriptReader reader(gbk, 0);
    while (const std::optional<StepLine> line = reader.next()) {
        if (line->inRange) {
            return true;
        }
    }
    return false;
}

std::optional<StepLine> StepScriptReader::next()
{
    while (!done_) {
        const std::optional<std::string_view> line = nextPiece(text_, kLineBreak, pos_, lineStart_, done_);
        if (line) {
            if (number_ < std::numeric_limits<int>::max()) {
                ++number_;
            }
            return readStepLine(number_, *line, keptTextBytes_);
        }
    }
    return std::nullopt;
}

}  // namespace kalvenor
