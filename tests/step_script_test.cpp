/*
 * Checks the step script code from its smallest part up: cutting text at a delimiter, reading one
 * number, reading whole lines, and writing a line that reads back. Text is handled as bytes in
 * which a lead byte such as 0x81 takes the byte after it as its trail, so a comma or CR in that
 * place separates nothing. Tables of cases cover the first three parts, and each row of the script
 * table runs through three tests: readStepScript, a StepScriptReader, and a reader that keeps only
 * three bytes of text. Large and random inputs then compare the functions with each other, with
 * values recorded while the text was built, or with the C library. The tests share no state, and
 * their random engines have fixed seeds.
 */
#include "demo/step_script.h"
#include "engine/board.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvenor {
namespace {

// The two bounds are also the results for numbers beyond them: a value that does not fit is held
// at the nearer bound and does not wrap round.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Undoes the cutting into lines. Breaks go between lines and not after the last one, so the result
// lacks a line break that ended the original text.
std::string joinLines(const std::vector<StepLine>& lines)
{
    std::string joined;
    for (const StepLine& line : lines) {
        // The test uses the line's own number, so the lines must be numbered from 1. An empty
        // first line still counts: "" and "a" join to a break followed by "a".
        if (line.number > 1) {
            joined += "\r\n";
        }
        joined += line.text;
    }
    return joined;
}

// ---------------------------------------------------------------- splitText

struct SplitCase {
    // Becomes part of the test's name in GoogleTest, so it must be unique within the table and
    // hold only letters, digits and underscores.
    const char* name;
    // Built from a string literal in the table, which ends at its first zero byte; a case with a
    // zero byte inside would need another way to build it.
    std::string text;
    std::string delimiter;
    // Expected pieces in order, empty ones included. An empty list means no pieces at all, which
    // differs from a list holding one empty piece.
    std::vector<std::string> pieces;
};

class SplitTextTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextTest, CutsIntoPieces)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(splitText(c.text, c.delimiter), c.pieces);
}

// A delimiter closes the piece before it, and what follows the last delimiter counts only if it is
// not empty: "a,b," gives two pieces and ",," gives two empty ones. In "1\x81,2,3" the byte 0x81
// takes the first comma as its trail, so the only cut is at the second comma. An empty delimiter
// leaves the text whole. Some literals are written in two parts because a hex escape would
// otherwise take in a following hex digit, such as the b after \xAC.
INSTANTIATE_TEST_SUITE_P(
    Pieces,
    SplitTextTest,
    testing::Values(SplitCase{"EmptyTextHasNoPieces", "", ",", {}},
                    SplitCase{"EmptyTextWithLineBreak", "", "\r\n", {}},
                    SplitCase{"NoDelimiter", "abc", ",", {"abc"}},
                    SplitCase{"TwoFields", "a,b", ",", {"a", "b"}},
                    SplitCase{"TrailingDelimiterAddsNoPiece", "a,b,", ",", {"a", "b"}},
                    SplitCase{"EmptyPieceInTheMiddle", "a,,b", ",", {"a", "", "b"}},
                    SplitCase{"LeadingDelimiterGivesEmptyPiece", ",a", ",", {"", "a"}},
                    SplitCase{"DelimiterAlone", ",", ",", {""}},
                    SplitCase{"TwoDelimitersAlone", ",,", ",", {"", ""}},
                    SplitCase{"CommaAsTrailByteDoesNotSplit", "\x81\x2C", ",", {"\x81\x2C"}},
                    SplitCase{"CommaAsTrailByteInsideText", "1\x81,2,3", ",", {"1\x81,2", "3"}},
                    SplitCase{"PairsSwallowEveryComma", "\x81,\x82,b", ",", {"\x81,\x82,b"}},
                    SplitCase{"LoneLeadByteAtTheEnd", "a\x81", ",", {"a\x81"}},
                    SplitCase{"LoneLeadByteAfterDelimiter", "a,\x81", ",", {"a", "\x81"}},
                    SplitCase{"LoneLeadByteAfterEmptyPiece", "a,,\xA3", ",", {"a", "", "\xA3"}},
                    SplitCase{"FullWidthCommaDoesNotSplit",
                              "x\xA3\xAC"
                              "y,z",
                              ",",
                              {"x\xA3\xACy", "z"}},
                    SplitCase{"LinesWithTrailingBreak", "a\r\nb\r\n", "\r\n", {"a", "b"}},
                    SplitCase{"BareLfAndCrDoNotSplit", "a\nb\rc", "\r\n", {"a\nb\rc"}},
                    SplitCase{"CrLfCrLfGivesOneEmptyLine", "a\r\n\r\nb", "\r\n", {"a", "", "b"}},
                    SplitCase{"OnlyTwoBreaks", "\r\n\r\n", "\r\n", {"", ""}},
                    SplitCase{"LeadByteSwallowsCr", "a\x81\r\nb", "\r\n", {"a\x81\r\nb"}},
                    SplitCase{"DelimiterLongerThanText", "ab", "abc", {"ab"}},
                    SplitCase{"DelimiterOfSeveralBytes", "1<>2<><>3", "<>", {"1", "2", "", "3"}},
                    SplitCase{"TwoByteDelimiter",
                              "a\xA3\xAC"
                              "b",
                              "\xA3\xAC",
                              {"a", "b"}},
                    SplitCase{"EmptyDelimiterKeepsTheText", "a,b", "", {"a,b"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// ----------------------------------------------------------- readStepNumber

struct NumberCase {
    const char* name;
    std::string field;
    // The number after its exponent is applied, cut toward zero and held within the 32-bit range;
    // 0 when the field does not begin with a number.
    std::int32_t value;
};

class ReadStepNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadStepNumberTest, ReadsTheWholePart)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(readStepNumber(c.field), c.value);
}

// Reading skips leading white space, takes sign, digits, point and exponent, and stops at the
// first byte that does not fit. The exponent is applied before the fraction is dropped: "1.2345e2"
// is 123.45 and gives 123, and ".5e1" gives 5. An exponent without digits is ignored, so "1e+"
// gives 1. Full-width pairs count as their ASCII characters: 0xA3 0xB1 is '1'. 4294967297 is 2^32
// + 1, which would pass for tile 1 if it wrapped, so it must give the maximum. In "2147483.6479e3"
// the value 2147483647.9 loses its fraction and equals the maximum.
INSTANTIATE_TEST_SUITE_P(Grammar,
                         ReadStepNumberTest,
                         testing::Values(NumberCase{"Empty", "", 0},
                                         NumberCase{"Letters", "abc", 0},
                                         NumberCase{"Plain", "7", 7},
                                         NumberCase{"LeadingZeros", "01", 1},
                                         NumberCase{"Hundred", "100", 100},
                                         NumberCase{"SpaceAndPlus", " +7", 7},
                                         NumberCase{"AllWhiteSpace", "\t\r\n\v\f 7", 7},
                                         NumberCase{"TrailingText", "12abc", 12},
                                         NumberCase{"SpaceEndsTheNumber", "1 2", 1},
                                         NumberCase{"SignThenSpace", "- 5", 0},
                                         NumberCase{"Negative", "-5", -5},
                                         NumberCase{"SignAlone", "+", 0},
                                         NumberCase{"MinusAlone", "-", 0},
                                         NumberCase{"PointAlone", ".", 0},
                                         NumberCase{"DoubleSign", "--5", 0},
                                         NumberCase{"Fraction", "1.9", 1},
                                         NumberCase{"NegativeFraction", "-1.9", -1},
                                         NumberCase{"NegativeBelowOne", "-0.9", 0},
                                         NumberCase{"NoWholeDigits", "-.9", 0},
                                         NumberCase{"FractionWithExponent", ".5e1", 5},
                                         NumberCase{"PointBeforeExponent", "5.e1", 50},
                                         NumberCase{"SecondPointEnds", "1.2.3", 1},
                                         NumberCase{"Exponent", "1e2", 100},
                                         NumberCase{"CapitalExponent", "1E2", 100},
                                         NumberCase{"PlusExponent", "1e+2", 100},
                                         NumberCase{"NegativeExponent", "1e-5", 0},
                                         NumberCase{"NegativeExponentKeepsWholePart", "150e-1", 15},
                                         NumberCase{"ExponentMovesFraction", "1.2345e2", 123},
                                         NumberCase{"ExponentWithoutDigits", "1e", 1},
                                         NumberCase{"ExponentSignWithoutDigits", "1e+", 1},
                                         NumberCase{"ExponentFollowedByLetter", "1ex", 1},
                                         NumberCase{"Hex", "0x10", 0},
                                         NumberCase{"HexCapital", "0X1A", 0},
                                         NumberCase{"Inf", "inf", 0},
                                         NumberCase{"InfCapital", "INF", 0},
                                         NumberCase{"Infinity", "infinity", 0},
                                         NumberCase{"Nan", "nan", 0},
                                         NumberCase{"NegativeInf", "-inf", 0},
                                         NumberCase{"FullWidthDigits", "\xA3\xB1\xA3\xB2", 12},
                                         NumberCase{"FullWidthMinus", "\xA3\xAD\xA3\xB5", -5},
                                         NumberCase{"FullWidthPlus", "\xA3\xAB\xA3\xB7", 7},
                                         NumberCase{"FullWidthPoint", "\xA3\xB1\xA3\xAE\xA3\xB9", 1},
                                         NumberCase{"FullWidthExponent", "\xA3\xB1\xA3\xC5\xA3\xB2", 100},
                                         NumberCase{"FullWidthCommaEndsTheNumber",
                                                    "1\xA3\xAC"
                                                    "91",
                                                    1},
                                         NumberCase{"MixedWidths", "9\xA3\xB1", 91},
                                         NumberCase{"IdeographicSpace",
                                                    "\xA1\xA1"
                                                    "7",
                                                    7},
                                         NumberCase{"WaveDashIsNoSign",
                                                    "\xA1\xAB"
                                                    "5",
                                                    0},
                                         NumberCase{"StarIsNoDigit",
                                                    "\xA1\xEE"
                                                    "5",
                                                    0},
                                         NumberCase{"UnfoldedFullWidthByte",
                                                    "\xA3\xA0"
                                                    "5",
                                                    0},
                                         NumberCase{"DigitAsTrailByte", "\x81\x31", 0},
                                         NumberCase{"LoneLeadByte", "\xA3", 0},
                                         NumberCase{"LeadByteAfterNumber", "7\xA3", 7},
                                         NumberCase{"Int32Max", "2147483647", kMax},
                                         NumberCase{"Int32Min", "-2147483648", kMin},
                                         NumberCase{"JustAboveMax", "2147483648", kMax},
                                         NumberCase{"JustBelowMin", "-2147483649", kMin},
                                         NumberCase{"ElevenNines", "99999999999", kMax},
                                         NumberCase{"NeverWrapsToOne", "4294967297", kMax},
                                         NumberCase{"NeverWrapsToHundred", "4294967396", kMax},
                                         NumberCase{"BigExponent", "1e20", kMax},
                                         NumberCase{"BigNegativeExponent", "-1e20", kMin},
                                         NumberCase{"BillionFits", "1e9", 1000000000},
                                         NumberCase{"ThreeBillion", "3e9", kMax},
                                         NumberCase{"MinusThreeBillion", "-3e9", kMin},
                                         NumberCase{"MaxFromFraction", "21474836.47e2", kMax},
                                         NumberCase{"FractionDroppedAtMax", "2147483.6479e3", kMax},
                                         NumberCase{"MinFromFraction", "-214748364.8e1", kMin},
                                         NumberCase{"HugeExponent", "1e99999999999999999999", kMax},
                                         NumberCase{"HugeExponentNegative", "-1e99999999999999999999", kMin},
                                         NumberCase{"HugeNegativeExponent", "1e-99999999999999999999", 0},
                                         NumberCase{"ZeroWithHugeExponent", "0e99999999999999999999", 0},
                                         NumberCase{"ZerosWithExponent", "0.000e5", 0},
                                         NumberCase{"TinyWithExponent", "0.0000000001e10", 1},
                                         NumberCase{"ManyLeadingZeros", "000000000000000000000001", 1}),
                         [](const testing::TestParamInfo<NumberCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ReadStepNumber, FiveThousandDigitsSaturate)
{
    const std::string digits(5000, '9');
    EXPECT_EQ(readStepNumber(digits), kMax);
    EXPECT_EQ(readStepNumber("-" + digits), kMin);
    // A fraction of nothing but nines is still below one. Reading it through a rounded
    // floating-point value could give 1.
    EXPECT_EQ(readStepNumber("0." + digits), 0);
}

// The exponents here have a thousand digits and fit no built-in integer, so the exponent has to be
// clamped as well as the value. A zero stays zero whatever the exponent, which the last two checks
// hold.
TEST(ReadStepNumber, ExponentsOfThousandsOfDigitsClamp)
{
    const std::string nines(1000, '9');
    EXPECT_EQ(readStepNumber("1e" + nines), kMax);
    EXPECT_EQ(readStepNumber("-1e+" + nines), kMin);
    EXPECT_EQ(readStepNumber("1e-" + nines), 0);
    EXPECT_EQ(readStepNumber("0e" + nines), 0);
    EXPECT_EQ(readStepNumber("0.0e" + nines), 0);
}

TEST(ReadStepNumber, LongRunsOfZerosKeepTheValue)
{
    const std::string zeros(5000, '0');
    // Leading zeros must not count toward the size of the number, or this would be taken for a
    // value that is too large.
    EXPECT_EQ(readStepNumber(zeros + "42"), 42);
    EXPECT_EQ(readStepNumber("42." + zeros + "9"), 42);
    // 1 followed by 5000 zeros, then shifted back by 4998 places.
    EXPECT_EQ(readStepNumber("1" + zeros + "e-4998"), 100);
    // The 1 stands at decimal place 5001, behind 5000 zeros, so an exponent of 5001 moves it
    // exactly to the units place. Dropping digits far behind the point before the exponent is
    // known would give 0.
    EXPECT_EQ(readStepNumber("0." + zeros + "1e5001"), 1);
    EXPECT_EQ(readStepNumber("1" + zeros), kMax);
}

// ------------------------------------------------------------ readStepScript

struct ExpectedLine {
    // The whole line as written, without its line break, including spaces, further fields and any
    // bare CR or LF.
    std::string text;
    std::int32_t first;
    std::int32_t second;
    // True when both values lie from 1 to 100. It says nothing about whether the step makes sense:
    // "5,5" is in range.
    bool inRange;
};

struct ScriptCase {
    const char* name;
    std::string script;
    // One entry for each line. An empty script has no lines, while an empty line inside a script
    // has an entry with zeros and inRange false.
    std::vector<ExpectedLine> lines;
};

class ReadStepScriptTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(ReadStepScriptTest, ReadsEveryLine)
{
    const ScriptCase& c = GetParam();
    const std::vector<StepLine> lines = readStepScript(c.script);
    // Has to stop the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(lines[i].number, static_cast<int>(i + 1));
        EXPECT_EQ(lines[i].text, c.lines[i].text);
        EXPECT_EQ(lines[i].first, c.lines[i].first);
        EXPECT_EQ(lines[i].second, c.lines[i].second);
        EXPECT_EQ(lines[i].inRange, c.lines[i].inRange);
    }
}

// The reader hands out the same lines, one at a time, and nothing after the last.
TEST_P(ReadStepScriptTest, TheReaderGivesTheSameLinesOneAtATime)
{
    const ScriptCase& c = GetParam();
    StepScriptReader reader(c.script);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const std::optional<StepLine> line = reader.next();
        // Stops the test when the reader ends too early; the checks below dereference the
        // optional.
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(line->number, static_cast<int>(i + 1));
        EXPECT_EQ(line->text, c.lines[i].text);
        EXPECT_EQ(line->first, c.lines[i].first);
        EXPECT_EQ(line->second, c.lines[i].second);
        EXPECT_EQ(line->inRange, c.lines[i].inRange);
    }
    EXPECT_FALSE(reader.next().has_value());
    EXPECT_FALSE(reader.next().has_value()) << "a used-up reader stays used up";
}

// A reader that keeps only the first bytes of each line reads the same
// values from the whole line.
TEST_P(ReadStepScriptTest, ABoundedReaderKeepsTheBeginningOfEachLine)
{
    // Shorter than many of the lines, so the cut falls inside a number: "1,91" is kept as "1,9",
    // yet the second value must still be 91. Values taken from the kept text would fail here.
    constexpr std::size_t kKept = 3;
    const ScriptCase& c = GetParam();
    StepScriptReader reader(c.script, kKept);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const std::optional<StepLine> line = reader.next();
        ASSERT_TRUE(line.has_value());
        // A line shorter than the limit is expected whole, as substr stops at the end of the
        // string; an empty line stays empty.
        EXPECT_EQ(line->text, c.lines[i].text.substr(0, kKept));
        EXPECT_EQ(line->first, c.lines[i].first);
        EXPECT_EQ(line->second, c.lines[i].second);
        EXPECT_EQ(line->inRange, c.lines[i].inRange);
    }
    EXPECT_FALSE(reader.next().has_value());
}

// Only CR followed by LF ends a line. In "1,91\n91,11" the bare LF stays in the text, the second
// field "91\n91" reads as 91 up to the LF, and the third field is ignored. In "7\x81,8,9" the lead
// byte takes the first comma, so the fields are "7\x81,8" and "9", read as 7 and 9. A full-width
// comma does not part fields, so the second value is then 0. A lead byte just before a line break
// takes its CR, and the two lines become one.
INSTANTIATE_TEST_SUITE_P(
    Scripts,
    ReadStepScriptTest,
    testing::Values(
        ScriptCase{"Empty", "", {}},
        ScriptCase{"OneLineWithBreak", "1,91\x0D\x0A", {{"1,91", 1, 91, true}}},
        ScriptCase{"TrailingEmptyLine", "1,91\x0D\x0A\x0D\x0A", {{"1,91", 1, 91, true}, {"", 0, 0, false}}},
        ScriptCase{"LeadingEmptyLine",
                   "\x0D\x0A"
                   "1,91",
                   {{"", 0, 0, false}, {"1,91", 1, 91, true}}},
        ScriptCase{"EmptyLineInTheMiddle",
                   "1,91\x0D\x0A\x0D\x0A"
                   "91,11",
                   {{"1,91", 1, 91, true}, {"", 0, 0, false}, {"91,11", 91, 11, true}}},
        ScriptCase{"BareLfJoinsLines",
                   "1,91\x0A"
                   "91,11",
                   {{"1,91\x0A"
                     "91,11",
                     1,
                     91,
                     true}}},
        ScriptCase{"BareCrJoinsLines",
                   "1,91\x0D"
                   "91,11",
                   {{"1,91\x0D"
                     "91,11",
                     1,
                     91,
                     true}}},
        ScriptCase{"SpacesAroundValues", " 1 , 91 ", {{" 1 , 91 ", 1, 91, true}}},
        ScriptCase{"LeadingZeros", "01,09", {{"01,09", 1, 9, true}}},
        ScriptCase{"Fractions", "1.9,91.99", {{"1.9,91.99", 1, 91, true}}},
        ScriptCase{"ThirdFieldIgnored", "1,91,5", {{"1,91,5", 1, 91, true}}},
        ScriptCase{"OneField", "1", {{"1", 1, 0, false}}},
        ScriptCase{"EmptyFirstField", ",91", {{",91", 0, 91, false}}},
        ScriptCase{"EmptySecondField", "1,", {{"1,", 1, 0, false}}},
        ScriptCase{"FullWidthComma",
                   "1\xA3\xAC"
                   "91",
                   {{"1\xA3\xAC"
                     "91",
                     1,
                     0,
                     false}}},
        ScriptCase{
            "FullWidthDigits", "\xA3\xB1,\xA3\xB9\xA3\xB1", {{"\xA3\xB1,\xA3\xB9\xA3\xB1", 1, 91, true}}},
        ScriptCase{"Negative", "-5,5", {{"-5,5", -5, 5, false}}},
        ScriptCase{"Zero", "0,5", {{"0,5", 0, 5, false}}},
        ScriptCase{"AboveHundred", "101,5", {{"101,5", 101, 5, false}}},
        ScriptCase{"Letters", "abc,5", {{"abc,5", 0, 5, false}}},
        ScriptCase{"SameTileTwice", "5,5", {{"5,5", 5, 5, true}}},
        ScriptCase{"Exponent", "1e2,1", {{"1e2,1", 100, 1, true}}},
        ScriptCase{"SecondFieldOutOfRange", "5,100.5e1", {{"5,100.5e1", 5, 1005, false}}},
        ScriptCase{"WrapNeverLandsInRange", "4294967297,5", {{"4294967297,5", kMax, 5, false}}},
        ScriptCase{"LeadByteSwallowsLineBreak",
                   "1,91\x81\x0D\x0A"
                   "2,3",
                   {{"1,91\x81\x0D\x0A"
                     "2,3",
                     1,
                     91,
                     true}}},
        ScriptCase{"LeadByteSwallowsComma", "7\x81,8,9", {{"7\x81,8,9", 7, 9, true}}},
        ScriptCase{"WinningEnd",
                   "1,99\x0D\x0A"
                   "1,99\x0D\x0A",
                   {{"1,99", 1, 99, true}, {"1,99", 1, 99, true}}}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------- writer

TEST(StepLineText, WritesCaptionsWithCommaAndLineBreak)
{
    // Captions go out as given, leading zero included, and the line carries its own break, so
    // lines can be appended to a script one after another.
    EXPECT_EQ(stepLineText("01", "91"), "01,91\r\n");
    EXPECT_EQ(stepLineText("100", "98"), "100,98\r\n");
}

TEST(StepLineText, OneAndHundredReadBack)
{
    const std::string line = stepLineText("01", "100");
    EXPECT_EQ(line, "01,100\r\n");
    const std::vector<StepLine> lines = readStepScript(line);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[0].text, "01,100");
    EXPECT_EQ(lines[0].first, 1);
    EXPECT_EQ(lines[0].second, 100);
    EXPECT_TRUE(lines[0].inRange);
}

TEST(StepLineText, EveryPairOfCaptionsReadsBack)
{
    // Holds all 10,000 ordered pairs, a tile with itself included, with the second caption
    // changing fastest.
    std::string box;
    for (int first = 1; first <= 100; ++first) {
        for (int second = 1; second <= 100; ++second) {
            box += stepLineText(tileCaption(first), tileCaption(second));
        }
    }
    const std::vector<StepLine> lines = readStepScript(box);
    ASSERT_EQ(lines.size(), 100U * 100U);
    for (const StepLine& line : lines) {
        const int index = line.number - 1;
        ASSERT_EQ(line.first, index / 100 + 1);
        ASSERT_EQ(line.second, index % 100 + 1);
        ASSERT_TRUE(line.inRange);
        // The text read back has no line break, so one is added before comparing with the written
        // form.
        ASSERT_EQ(line.text + "\r\n", stepLineText(tileCaption(line.first), tileCaption(line.second)));
    }
}

// -------------------------------------------------------------- large texts

TEST(ReadStepScriptLarge, FourHundredThousandLines)
{
    constexpr int kLineCount = 400000;
    std::mt19937 random(20100902U);
    std::uniform_int_distribution<int> tile(1, 100);
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(kLineCount);
    std::string box;
    // An estimate that saves most regrowth: "01,91" with its break takes 7 bytes and "100,100"
    // takes 9. The string still grows if 8 a line is too little.
    box.reserve(static_cast<std::size_t>(kLineCount) * 8);
    for (int i = 0; i < kLineCount; ++i) {
        // C++ leaves open which of the two draws happens first. That does no harm, because the
        // script is written from the stored pair and not from fresh draws.
        pairs.emplace_back(tile(random), tile(random));
        box += stepLineText(tileCaption(pairs.back().first), tileCaption(pairs.back().second));
    }
    const std::vector<StepLine> lines = readStepScript(box);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLineCount));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].first, pairs[i].first);
        ASSERT_EQ(lines[i].second, pairs[i].second);
    }
}

// A text of random lines, none holding CR or a lone lead byte, so that the
// line count is known before reading.
TEST(ReadStepScriptLarge, RandomGbkLinesKeepTheirCount)
{
    std::mt19937 random(936U);
    // At least one character, so no line is empty. An empty last line would follow a final break
    // and would not be counted by the reader, and the first line must make the text non-empty for
    // the break test below.
    std::uniform_int_distribution<int> length(1, 60);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> ascii(0, 0x7F);
    std::uniform_int_distribution<int> lead(0x81, 0xFE);
    // Starts above CR, LF and the comma, so a pair can hide none of them. Each lead byte gets its
    // trail at once, so a line cannot end in a lead byte that would take the CR of the break after
    // it.
    std::uniform_int_distribution<int> trail(0x40, 0xFE);
    std::string text;
    std::vector<std::string> written;
    while (text.size() < 2'000'000) {
        std::string line;
        const int characters = length(random);
        for (int i = 0; i < characters; ++i) {
            if (kind(random) == 0) {
                line += static_cast<char>(lead(random));
                line += static_cast<char>(trail(random));
            } else {
                const int c = ascii(random);
                // CR is the one ASCII value replaced, so that the only CRs in the text are those
                // of the breaks written below. LF and the zero byte stay in, as neither ends a
                // line by itself.
                line += static_cast<char>(c == '\r' ? ',' : c);
            }
        }
        if (!text.empty()) {
            text += "\r\n";
        }
        text += line;
        // Must come after the line is appended to the text, because the move gives its contents
        // away.
        written.push_back(std::move(line));
    }
    const std::vector<StepLine> lines = readStepScript(text);
    ASSERT_EQ(lines.size(), written.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].text, written[i]);
    }
}

TEST(ReadStepScriptLarge, TenMegabytesOfRandomBytes)
{
    std::mt19937 random(0x4B414CU);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text(10 * 1024 * 1024, '\0');
    for (char& c : text) {
        c = static_cast<char>(byte(random));
    }
    // Plenty of line breaks and commas among the noise.
    for (std::size_t pos = 0; pos + 1 < text.size(); pos += 97) {
        // Overwrites two bytes of every 97, about 108,000 places in 10 MB. Not every one becomes a
        // line break: if the random byte before it is a lead byte without a trail, that byte takes
        // the CR.
        text[pos] = '\r';
        text[pos + 1] = '\n';
    }
    const std::vector<StepLine> lines = readStepScript(text);
    // The right count is not known in advance for such noise, so the line reader is held to what
    // splitText finds by the same rules.
    ASSERT_EQ(lines.size(), splitText(text, "\r\n").size());
    // Keeps the comparison above from passing on a text with hardly any lines.
    ASSERT_GT(lines.size(), 50000U);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].number, static_cast<int>(i + 1));
    }
    // The lines put back together give the text, less a final line break.
    const std::string joined = joinLines(lines);
    const bool endsWithBreak = text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    EXPECT_EQ(joined, endsWithBreak ? text.substr(0, text.size() - 2) : text);
}

// Lines are scanned several bytes at a time; wherever the bytes fall, a lead
// byte still takes the CR after it as its trail, and a line break is found
// wherever it stands.
TEST(ReadStepScriptLarge, LineBreaksAndTwoByteCharactersAtEveryOffset)
{
    // Moves the same bytes through 20 starting places, enough to reach every position in a block
    // of up to 16 bytes.
    for (std::size_t offset = 0; offset < 20; ++offset) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        // Holds a CR LF that is no break, as 0x81 takes the CR. The value 9 ends at the lead byte,
        // and the line goes on to the "1" after the LF. The padding is spaces, which are skipped
        // before a number.
        const std::string first = std::string(offset, ' ') +
            "1,9\x81\x0D\x0A"
            "1";
        // Zeros in front shift the comma without changing the value: at offset 3 the first field
        // is "0002" and still reads as 2. The spaces behind shift the end of the line.
        const std::string second = std::string(offset, '0') + "2,3" + std::string(offset, ' ');
        const std::vector<StepLine> lines = readStepScript(first + "\r\n" + second);
        ASSERT_EQ(lines.size(), 2U);
        EXPECT_EQ(lines[0].text, first);
        EXPECT_EQ(lines[0].first, 1);
        EXPECT_EQ(lines[0].second, 9);
        EXPECT_EQ(lines[1].text, second);
        EXPECT_EQ(lines[1].first, 2);
        EXPECT_EQ(lines[1].second, 3);
    }
}

TEST(ReadStepScriptLarge, OneHugeLine)
{
    // Five million sevens must be held at the maximum, while five million zeros before a 5 must
    // leave 5. The length of a field alone does not make its value large.
    const std::string line = std::string(5'000'000, '7') + "," + std::string(5'000'000, '0') + "5";
    const std::vector<StepLine> lines = readStepScript(line);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].first, kMax);
    EXPECT_EQ(lines[0].second, 5);
    EXPECT_FALSE(lines[0].inRange);
}

// ------------------------------------------------------ random field smoke

// The full-width form of an ASCII text: printable characters become their
// 0xA3 pairs, the space the ideographic space.
std::string fullWidth(std::string_view ascii)
{
    std::string wide;
    for (const char c : ascii) {
        // The space needs its own pair. Setting its high bit gives 0xA0, and 0xA3 0xA0 is not read
        // as a space, as the case UnfoldedFullWidthByte shows.
        if (c == ' ') {
            wide += "\xA1\xA1";
        } else if (c > ' ' && c < 0x7F) {
            wide += '\xA3';
            // Setting the high bit makes the trail byte: '1' is 0x31 and becomes 0xB1, so the pair
            // is 0xA3 0xB1.
            wide += static_cast<char>(static_cast<unsigned char>(c) | 0x80U);
        } else {
            // Control characters such as the tab stay single bytes, so a converted field can mix
            // both widths.
            wide += c;
        }
    }
    return wide;
}

// A field drawn mostly from the characters a number is made of.
std::string randomField(std::mt19937& random, std::string_view alphabet)
{
    std::uniform_int_distribution<std::size_t> length(0, 40);
    // The alphabet must not be empty, or size() - 1 would wrap to a huge upper bound. A character
    // listed several times is drawn that much more often.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string field;
    const std::size_t n = length(random);
    for (std::size_t i = 0; i < n; ++i) {
        field += alphabet[pick(random)];
    }
    return field;
}

TEST(ReadStepNumberSmoke, AsciiFieldsReadAlikeInFullWidth)
{
    // Digits are repeated so that most fields hold long runs of them; the point and the space
    // appear twice. The x and the comma end a number early.
    constexpr std::string_view kAlphabet = "0123456789012345678901234567890+-..eE  \tx,";
    std::mt19937 random(12345U);
    for (int i = 0; i < 5000; ++i) {
        const std::string field = randomField(random, kAlphabet);
        SCOPED_TRACE(field);
        const std::int32_t value = readStepNumber(field);
        // Three changes that must not alter the value: writing the field in full width, putting a
        // space in front, and adding a letter behind. The last also meets unfinished exponents:
        // "12e" and "12ex" both give 12.
        ASSERT_EQ(readStepNumber(fullWidth(field)), value);
        ASSERT_EQ(readStepNumber(" " + field), value);
        ASSERT_EQ(readStepNumber(field + "x"), value);
    }
}

TEST(ReadStepNumberSmoke, RandomBytesNeverFail)
{
    std::mt19937 random(54321U);
    std::string alphabet = "0123456789+-.eE ,\r\n\xA3\xA1\x81\xFF";
    // Added separately because the literal above would end at a zero byte.
    alphabet += '\0';
    for (int i = 0; i < 5000; ++i) {
        const std::string field = randomField(random, alphabet);
        const std::int32_t value = readStepNumber(field);
        // A field that starts with a lead byte names no number.
        if (!field.empty() && (static_cast<unsigned char>(field[0]) & 0x80U) != 0 &&
            static_cast<unsigned char>(field[0]) != 0xA3 && static_cast<unsigned char>(field[0]) != 0xA1) {
            ASSERT_EQ(value, 0) << field;
        }
        const std::vector<StepLine> lines = readStepScript(field);
        // Holds for an empty field too, where both counts are 0, and for fields where a lead byte
        // takes the CR of a line break.
        ASSERT_EQ(lines.size(), splitText(field, "\r\n").size());
    }
}

// Numbers of at most 15 significant digits are held exactly enough by a
// double for the C library to serve as a second opinion on the whole part.
TEST(ReadStepNumberSmoke, AgreesWithTheCLibraryOnShortDecimals)
{
    // strtod takes its decimal point from the locale. Under one that uses a comma it would stop at
    // '.', and the comparison would mean nothing.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    std::mt19937 random(777U);
    std::uniform_int_distribution<int> digitCount(0, 7);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 5000; ++i) {
        std::string number = coin(random) != 0 ? "-" : "";
        const int wholeDigits = digitCount(random);
        // Without whole digits there is at least one fraction digit, so a number always has a
        // digit. The longest has 7 + 7 = 14 digits, within the limit of 15.
        const int fractionDigits = wholeDigits == 0 ? 1 + digitCount(random) : digitCount(random);
        for (int d = 0; d < wholeDigits; ++d) {
            number += static_cast<char>('0' + digit(random));
        }
        if (fractionDigits > 0) {
            number += '.';
            for (int d = 0; d < fractionDigits; ++d) {
                number += static_cast<char>('0' + digit(random));
            }
        }
        if (coin(random) != 0) {
            // A negative exponent brings its own minus sign, as in "e-5"; a positive one is
            // written without a plus.
            number += 'e' + std::to_string(exponent(random));
        }
        SCOPED_TRACE(number);
        const double whole = std::trunc(std::strtod(number.c_str(), nullptr));
        // The bounds are tested before the cast, because converting a double outside the 32-bit
        // range is undefined. Both bounds are exact as doubles. A result of -0.0, as from "-.5",
        // casts to 0.
        const std::int32_t expected = whole >= 2147483647.0 ? kMax
            : whole <= -2147483648.0                        ? kMin
                                                            : static_cast<std::int32_t>(whole);
        ASSERT_EQ(readStepNumber(number), expected);
    }
}

}  // namespace
}  // namespace kalvenor
