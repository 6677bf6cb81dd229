// The headless replay behind kalvenor-replay: its records, their JSON and
// plain-text forms, the input encodings, and scripts no one would write.

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/replay_json.h"
#include "app/replay_session.h"
#include "demo/builtin_solutions.h"
#include "demo/step_script.h"
#include "engine/board.h"
#include "engine/engine_texts.h"
#include "platform/text_codec.h"
#include "support/settlement_log.h"
#include "support/table_rows.h"
#include "ui/ui_texts.h"

namespace kalvenor {
namespace {

using nlohmann::json;

// Feeds step scripts to replayScript and checks the records it gives back, as typed values, as
// JSON or as plain text. Small scripts collect the records in a vector, while the large ones take
// each record through a callback and keep only counters and the last line. Expected values follow
// from the game's rule: the two tiles change cells, and their sum, less 100 when it passes 100,
// names the tile that goes. A replay that wins puts the settlement before the end record, and one
// that stops short of a win puts it after.
std::vector<std::string> splitLines(std::string_view script)
{
    std::vector<std::string> lines;
    for (const std::string& piece : splitText(script, "\r\n"))
        lines.push_back(piece);
    return lines;
}

// The break goes before each line but the first, so the joined text ends with the last line itself
// and not with a break.
std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r\n" : "") + lines[i];
    return text;
}

std::vector<std::string> jsonLines(const std::vector<ReplayRecord>& records)
{
    std::vector<std::string> out;
    for (const ReplayRecord& record : records)
        out.push_back(jsonLine(record));
    return out;
}

// json::parse throws on malformed text, so a bad line fails the calling test here, before any
// field is compared.
std::vector<json> parsed(const std::vector<std::string>& lines)
{
    std::vector<json> out;
    for (const std::string& line : lines)
        out.push_back(json::parse(line));
    return out;
}

// Stops right at the label for the time used, because the time that follows differs from run to
// run. Callers therefore compare it with starts_with and not for equality.
std::string firstSentence(int totalSteps, int clearingSteps, int clearedTiles, int tilesLeft)
{
    return "总共走了 " + std::to_string(totalSteps) + " 步，其中消掉方格的有 " +
        std::to_string(clearingSteps) + " 步，您总共消去了 " + std::to_string(clearedTiles) +
        " 个方格，台面还有 " + std::to_string(tilesLeft) + " 个方格。\r\n\r\n所用时间：";
}

// Cell i holds value i + 1, so the array runs from 1 to kTileCount.
json freshBoardCells()
{
    json cells = json::array();
    for (int value = 1; value <= kTileCount; ++value)
        cells.push_back(value);
    return cells;
}

// ---- One script with every kind of line --------------------------------------------

// Solution 3 with a refusal, a skipped line, two swaps whose result is gone
// (the pair swapped back and forth again) and a line naming a cleared tile.
struct MixedScript {
    std::vector<std::string> lines;
    // The log expected in the end record: played pairs only, each followed by a line break,
    // without the refused and the skipped lines.
    std::string stepLog;
};

MixedScript mixedScript()
{
    const std::vector<std::string> solution = splitLines(solutionScript(3));
    MixedScript s;
    // The pair 01,11 comes three times. The first clears 12 and leaves 1 and 11 exchanged, the
    // second puts them back, and the third exchanges them again. The board is then as after one
    // play, so the rest of the solution still works. An even number of plays would leave the two
    // tiles in the wrong cells for it.
    s.lines = {"1,99", "0,5", solution[0], solution[0], solution[0], "12,1"};
    // Starts at the second line, as the first is already in the list above.
    s.lines.insert(s.lines.end(), solution.begin() + 1, solution.end());
    // The two swaps that clear nothing are logged like the clearing, so the pair stands in the log
    // three times.
    for (int i = 0; i < 3; ++i)
        s.stepLog += solution[0] + "\r\n";
    for (std::size_t i = 1; i < solution.size(); ++i)
        s.stepLog += solution[i] + "\r\n";
    return s;
}

TEST(ReplayJsonTest, MixedScriptGivesItsObjectsInOrder)
{
    const MixedScript script = mixedScript();
    // The expectations below spell out 1, 11 and 12, so they hold only while solution 3 opens with
    // this pair.
    ASSERT_EQ(script.lines[2], "01,11");
    const std::vector<std::string> out = jsonLines(replayScript(joinLines(script.lines)));
    const std::size_t lineCount = script.lines.size();
    ASSERT_EQ(out.size(), lineCount + 2) << "every line, the final settlement, the end";

    const std::string refused(texts::kRefused);
    const std::string gone = "01 + 11 = 12" + std::string(texts::kTargetGone);
    // The field order is part of the format.
    EXPECT_EQ(out[0],
              R"({"line":1,"text":"1,99","first":1,"second":99,"clicks":["select","refuse"],"title":")" +
                  refused + "\"}");

    const std::vector<json> objects = parsed(out);
    EXPECT_EQ(objects[1],
              (json{{"line", 2},
                    {"text", "0,5"},
                    {"first", 0},
                    {"second", 5},
                    {"clicks", json::array()},
                    {"title", refused},
                    {"skipped", "out-of-range"}}));
    EXPECT_EQ(objects[2],
              (json{{"line", 3},
                    {"text", "01,11"},
                    {"first", 1},
                    {"second", 11},
                    {"clicks", {"select", "clear 12"}},
                    {"title", "01 + 11 = 12"}}));
    for (int line : {4, 5}) {
        EXPECT_EQ(objects[line - 1],
                  (json{{"line", line},
                        {"text", "01,11"},
                        {"first", 1},
                        {"second", 11},
                        {"clicks", {"select", "swap"}},
                        {"title", gone}}));
    }
    EXPECT_EQ(objects[5],
              (json{{"line", 6},
                    {"text", "12,1"},
                    {"first", 12},
                    {"second", 1},
                    {"clicks", json::array()},
                    {"title", gone},
                    {"skipped", "missing"}}));
    // Covers the rest of the solution except its last line, which is the final pair and is checked
    // on its own below. Record i belongs to line i + 1.
    for (std::size_t i = 6; i + 1 < lineCount; ++i) {
        SCOPED_TRACE(out[i]);
        EXPECT_EQ(objects[i].at("line"), i + 1);
        EXPECT_EQ(objects[i].at("text"), script.lines[i]);
        EXPECT_EQ(objects[i].at("clicks").at(0), "select");
        EXPECT_TRUE(objects[i].at("clicks").at(1).get<std::string>().starts_with("clear "));
    }
    // The winning pair gives "final" instead of "clear", and the title goes back to the program's
    // own.
    const json& last = objects[lineCount - 1];
    EXPECT_EQ(last.at("line"), lineCount);
    EXPECT_EQ(last.at("clicks"), (json{"select", "final"}));
    EXPECT_EQ(last.at("title"), texts::kProgramTitle);

    const json& settlement = objects[lineCount];
    // The 101 steps are 3 plays of the first pair and the 98 remaining lines. Of these, 2 only
    // swap, which leaves 99 clearing steps. The final pair removes two tiles at once, so 98 + 2 =
    // 100 tiles are gone.
    EXPECT_EQ(settlement.at("settlement"),
              (json{{"totalSteps", 101},
                    {"clearingSteps", 99},
                    {"clearedTiles", 100},
                    {"tilesLeft", 0},
                    {"victory", true}}));
    const std::string message = settlement.at("message");
    EXPECT_TRUE(message.starts_with(firstSentence(101, 99, 100, 0))) << message;
    EXPECT_TRUE(message.ends_with(testing::kVictoryLine));

    // After a win the board is dealt anew and the counters return to zero, but the step log of the
    // finished game stays.
    EXPECT_EQ(objects[lineCount + 1],
              (json{{"end",
                     {{"cells", freshBoardCells()},
                      {"totalSteps", 0},
                      {"clearingSteps", 0},
                      {"clearedTiles", 0},
                      {"hundredCooldown", 3},
                      {"hundredEnabled", true},
                      {"stepLog", script.stepLog}}}}));
}

TEST(ReplayRecordTest, EndRecordShowsTheBoardAsTheLinesLeftIt)
{
    // 1 and 91 change places and 92 goes; 91 and 11 clear 2 (91 + 11 = 102).
    const std::vector<ReplayRecord> records = replayScript("1,91\r\n91,11");
    // Two lines, then the end record, then the settlement: without a win the end record comes
    // first.
    ASSERT_EQ(records.size(), 4u);
    const auto* end = std::get_if<EndRecord>(&records[2]);
    ASSERT_NE(end, nullptr);
    // Zero stands for an empty cell, as the two cleared tiles show below.
    std::array<int, kTileCount> expected{};
    for (int value = 1; value <= kTileCount; ++value)
        expected[static_cast<std::size_t>(value - 1)] = value;
    // 1 and 91 trade cells 0 and 90, then 91 and 11 trade cells 0 and 10.
    expected[0] = 11;
    expected[90] = 1;
    expected[10] = 91;
    expected[91] = 0;  // tile 92
    expected[1] = 0;   // tile 2
    EXPECT_EQ(end->cells, expected);
    EXPECT_EQ(end->stats.clearedTiles, 2);
    EXPECT_EQ(end->stepLog, "01,91\r\n91,11\r\n");
    // A fresh board starts at 3, and each of the two clearings without tile 100 adds one.
    EXPECT_EQ(end->hundredCooldown, 5);
    const auto* settlement = std::get_if<SettlementRecord>(&records[3]);
    ASSERT_NE(settlement, nullptr);
    EXPECT_EQ(settlement->tilesLeft, 98);
    EXPECT_FALSE(settlement->victory);
}

TEST(ReplayRecordTest, HundredRestingShowsInTheEndRecord)
{
    // 100 and 90 share a column: 100 + 90 = 190(90) clears 90 itself, and
    // tile 100 rests.
    const std::vector<ReplayRecord> records = replayScript("100,90");
    // One line, the end record and the settlement.
    ASSERT_EQ(records.size(), 3u);
    const auto* end = std::get_if<EndRecord>(&records[1]);
    ASSERT_NE(end, nullptr);
    // Tile 100 took part in the clearing, so the count drops from 3 to 0 instead of rising to 4.
    EXPECT_EQ(end->hundredCooldown, 0);
    EXPECT_FALSE(end->hundredEnabled);
}

// ---- The built-in solutions ----------------------------------------------------------

struct SolutionCase : testing::SolutionRow {
    // Counts the swaps that clear nothing too. A win takes 99 clearing steps, so solution 1 with
    // 111 steps has 12 such swaps, solution 2 has 2 and solution 3 has none.
    int totalSteps;
};

class ReplaySolutionTest : public ::testing::TestWithParam<SolutionCase> {};

TEST_P(ReplaySolutionTest, EndsWithTheVictorySettlementAndAFreshBoard)
{
    const std::string_view script = solutionScript(GetParam().number);
    // Counted by the script reader and not by the replay, so a line the replay lost or doubled
    // would show in the size check below.
    const std::size_t lineCount = readStepScript(script).size();
    const std::vector<json> objects = parsed(jsonLines(replayScript(script)));

    ASSERT_EQ(objects.size(), lineCount + 2);
    for (std::size_t i = 0; i < lineCount; ++i)
        EXPECT_FALSE(objects[i].contains("skipped")) << objects[i];
    // The last line of each solution must be the winning pair. Its first click is the select, so
    // the outcome is at index 1.
    EXPECT_EQ(objects[lineCount - 1].at("clicks").at(1), "final");
    const json& settlement = objects[lineCount].at("settlement");
    EXPECT_EQ(settlement.at("totalSteps"), GetParam().totalSteps);
    EXPECT_EQ(settlement.at("clearingSteps"), 99);
    EXPECT_EQ(settlement.at("clearedTiles"), 100);
    EXPECT_EQ(settlement.at("tilesLeft"), 0);
    EXPECT_EQ(settlement.at("victory"), true);
    const json& end = objects[lineCount + 1].at("end");
    EXPECT_EQ(end.at("cells"), freshBoardCells());
    EXPECT_EQ(end.at("clearedTiles"), 0);
}

// The third argument names the cases Solution1 to Solution3 instead of by bare index.
INSTANTIATE_TEST_SUITE_P(Solutions,
                         ReplaySolutionTest,
                         ::testing::Values(SolutionCase{1, 111}, SolutionCase{2, 101}, SolutionCase{3, 99}),
                         [](const auto& info) { return "Solution" + std::to_string(info.param.number); });

// ---- Prompts ---------------------------------------------------------------------------

struct StopCase : testing::NamedRow {
    bool stopOnError;
    std::vector<std::string> expected;  // record kinds: "line", "skip", "end", "settlement"
    // Lines played before the settlement: both playable ones when the replay goes on, only the
    // first when it stops.
    int settledSteps;
};

// Whatever is neither a line nor an end record counts as a settlement, an UnplayedRecord included.
// Use it only for scripts that have no lines after a win.
std::string kindOf(const ReplayRecord& record)
{
    if (const auto* line = std::get_if<LineRecord>(&record))
        return line->skipped ? "skip" : "line";
    return std::holds_alternative<EndRecord>(record) ? "end" : "settlement";
}

class StopOnErrorTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopOnErrorTest, DecidesWhetherAnUnplayableLineEndsTheReplay)
{
    const StopCase& c = GetParam();
    // The unplayable line stands between two playable ones, so stopping and going on give
    // different results. It gets its own record either way, and the end record and settlement
    // follow even after a stop.
    const std::vector<ReplayRecord> records =
        replayScript("1,91\r\n0,5\r\n91,11", ReplayOptions{c.stopOnError});
    std::vector<std::string> kinds;
    for (const ReplayRecord& record : records)
        kinds.push_back(kindOf(record));
    EXPECT_EQ(kinds, c.expected);
    // std::get throws if the last record is of another kind, which fails the test.
    const auto& settlement = std::get<SettlementRecord>(records.back());
    // Every played line here clears a tile.
    const int n = c.settledSteps;
    EXPECT_TRUE(settlement.message.starts_with(firstSentence(n, n, n, kTileCount - n))) << settlement.message;
}

INSTANTIATE_TEST_SUITE_P(
    Answers,
    StopOnErrorTest,
    ::testing::Values(StopCase{"GoOn", false, {"line", "skip", "line", "end", "settlement"}, 2},
                      StopCase{"Stop", true, {"line", "skip", "end", "settlement"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Input encodings -------------------------------------------------------------------

struct EncodingCase : testing::NamedRow {
    std::string input;
    ScriptEncoding encoding;
    // Left empty where the shown text is not part of the check.
    std::string text;  // the line as the record shows it
    // True when the line was not skipped. The InvalidUtf8 case is one of these: the broken byte
    // after the 9 does not keep the pair from being played.
    bool played;
};

class InputEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(InputEncodingTest, ReachesThePlayerAsGbk)
{
    const EncodingCase& c = GetParam();
    const std::vector<ReplayRecord> records = replayScript(scriptFromInput(c.input, c.encoding));
    // Has to stop the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(records.empty());
    const auto& line = std::get<LineRecord>(records.front());
    if (!c.text.empty()) {
        EXPECT_EQ(line.text, c.text);
    }
    EXPECT_EQ(!line.skipped, c.played);
    // Whatever bytes came in, the record's JSON must still parse.
    EXPECT_NO_THROW(json::parse(jsonLine(records.front())));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs,
    InputEncodingTest,
    ::testing::Values(
        // Full-width digits fold to ASCII once the text is GBK.
        EncodingCase{"Utf8FullWidth", "１,９１", ScriptEncoding::Utf8, "１,９１", true},
        EncodingCase{"GbkFullWidth", utf8ToGbk("１,９１"), ScriptEncoding::Gbk, "１,９１", true},
        // UTF-8 bytes taken as GBK are no numbers.
        EncodingCase{"Utf8BytesReadAsGbk", "１,９１", ScriptEncoding::Gbk, "", false},
        EncodingCase{"UnencodableBecomesQuestionMark", "😀,5", ScriptEncoding::Utf8, "?,5", false},
        EncodingCase{"InvalidUtf8", "1,9\xFF", ScriptEncoding::Utf8, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptFromInputTest, GbkBytesPassAsTheyAre)
{
    // The length is given because the text holds a NUL, at which a plain literal would end. The
    // seven bytes are 81, 00, FF, the comma, the 1, CR and LF.
    const std::string bytes("\x81\x00\xFF,1\r\n", 7);
    EXPECT_EQ(scriptFromInput(bytes, ScriptEncoding::Gbk), bytes);
    // The full-width digit one is the two bytes A3 B1 in GBK.
    EXPECT_EQ(scriptFromInput("１", ScriptEncoding::Utf8), "\xA3\xB1");
}

// ---- For people ------------------------------------------------------------------------

TEST(ReplayTextTest, TellsEachLineAndShowsTheSettlement)
{
    std::string text;
    replayScript("1,91\r\n2,99\r\n91,1\r\n0,5\r\n92,3\r\n5,5", {}, [&text](const ReplayRecord& record) {
        text += textLines(record);
    });

    const std::string expected = "line 1 [1,91]: 01 + 91 = 92, tile 92 cleared\n"
                                 "line 2 [2,99]: refused: " +
        std::string(texts::kRefused) +
        "\n"
        "line 3 [91,1]: 91 + 01 = 92" +
        std::string(texts::kTargetGone) +
        ", no tile cleared\n"
        "line 4 [0,5]: skipped: out of range\n"
        "line 5 [92,3]: skipped: missing tile\n"
        "line 6 [5,5]: the selected tile again: " +
        std::string(texts::kSameTile) +
        "\n"
        "\n"
        "总共走了 2 步，其中消掉方格的有 1 步，您总共消去了 1 个方格，台面还有 99 个方格。\n"
        "\n"
        "所用时间：";
    // Only the start is compared, as the time used comes next and varies.
    EXPECT_TRUE(text.starts_with(expected)) << text;
    // The settlement message has CRLF breaks in its record, so the text form must have turned them
    // into plain line feeds.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_TRUE(text.ends_with("\n\n"));
}

TEST(ReplayTextTest, ControlCharactersOfALineAreShownAsQuestionMarks)
{
    std::string text;
    // The explicit length of 7 keeps the NUL and what follows it in the script. ESC and NUL each
    // turn into a question mark, while the printable characters between them stay.
    replayScript(std::string("\x1b[2J\0,5", 7), {}, [&text](const ReplayRecord& record) {
        text += textLines(record);
    });
    // Compares the whole text, so a replay in which no step was played adds neither board nor
    // settlement after its lines.
    EXPECT_EQ(text, "line 1 [?[2J?,5]: skipped: out of range\n");
}

// ---- Scripts no one would write --------------------------------------------------------

struct HostileCase : testing::NamedRow {
    // A function and not a string, so a script of many megabytes is built only when its own test
    // runs.
    std::string (*make)();
};

std::string randomBytes()
{
    // The seed is fixed and the generator's output is set by the C++ standard, so each run gets
    // the same bytes and a failure can be repeated.
    std::mt19937 random(20260913);
    std::string bytes(10 * 1024 * 1024, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// 400,000 lines, nearly all of them unplayable, with a legal pair every
// thousand lines (its result gone after the first time).
std::string manyLines()
{
    // The legal pair at line index 0 clears 92, so "92,7" at index 7 already names a missing tile.
    // 1000 is a multiple of 8, so the legal pair always takes the place of "0,5".
    const char* unplayable[] = {
        "0,5", "", "abc", "99999999999999999999,1", "1e400,2", "-3,4", "101,1", "92,7"};
    std::string script;
    for (int i = 0; i < 400'000; ++i) {
        script += i % 1000 == 0 ? "1,91" : unplayable[i % 8];
        script += "\r\n";
    }
    return script;
}

std::string nuls()
{
    // The 20 counts every byte, NULs included. They stand inside a pair, alone on a line, and
    // between a comma and its number.
    std::string script("1\0,91\r\n\0\0\0\r\n1,\0 91\r\n", 20);
    // A million NULs without a break make one very long line.
    script += std::string(1'000'000, '\0');
    script += "\r\n91,11\0";
    return script;
}

std::string loneLeadBytes()
{
    // 0x81 can open a two-byte GBK character. Here it stands right before a CR or LF, so a reader
    // that took the next byte as its second half would swallow part of a line break.
    return "1,91\x81\r\n\x81\r\n\x81\r\x81\n91,11\r\n5,5\xFF";
}

std::string hugeNumbers()
{
    // Values too large for an integer, and with 1e999999 and -1e309 too large for a double as
    // well.
    std::string script = "99999999999999999999999999,1\r\n1,1e999999\r\n-1e309,5\r\n1.5e10,2\r\n";
    script += std::string(100'000, '9') + ",1\r\n";
    // A long negative number with no comma at all, then an ordinary pair that must still get its
    // record.
    script += "-" + std::string(100'000, '9') + "\r\n1,91";
    return script;
}

// Well-formed UTF-8: no stray continuation byte, no truncated or overlong
// sequence, no surrogate, nothing past U+10FFFF.
bool isUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Starts as the one-byte ASCII case. Length 0 marks a byte that cannot begin a character.
        int length = 1;
        std::uint32_t code = b;
        if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            code = b & 0x07u;
        } else if (b >= 0xE0) {
            // F5 to FF also land in this branch, as the one above ends at F4, and they begin no
            // character.
            length = b <= 0xEF ? 3 : 0;
            code = b & 0x0Fu;
        } else if (b >= 0xC2) {
            // Starts at C2 because C0 and C1 could only begin overlong forms. Those two fall to
            // the next branch together with stray continuation bytes.
            length = 2;
            code = b & 0x1Fu;
        } else if (b >= 0x80) {
            length = 0;
        }
        // Must come before the loop below, which reads the following bytes without checking the
        // end of the text.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            return false;
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0u) != 0x80u)
                return false;
            // Each continuation byte adds six bits. ED A0 80 gives D, then 360, then D800, a
            // surrogate that is turned down below.
            code = (code << 6) | (c & 0x3Fu);
        }
        // The smallest code point that needs each length, indexed by that length. C0 AF never gets
        // this far, but E0 80 80 does: it decodes to 0, below 0x800, and is refused as overlong.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

TEST(IsUtf8Test, TellsWellFormedText)
{
    EXPECT_TRUE(isUtf8("a１😀"));
    // The refused texts are, in turn, a byte that begins nothing, a three-byte character cut after
    // two, an overlong slash and a surrogate.
    EXPECT_FALSE(isUtf8("\xFF"));
    EXPECT_FALSE(isUtf8("\xE4\xB8"));
    EXPECT_FALSE(isUtf8("\xC0\xAF"));
    EXPECT_FALSE(isUtf8("\xED\xA0\x80"));
}

// Every line is well-formed UTF-8; the first lines and the last are parsed
// in full as JSON.
class JsonLineCheck {
public:
    // Only counts what is wrong and reports nothing itself, so a bad run over hundreds of
    // thousands of lines gives a few failures and not one for each line.
    void check(const std::string& line)
    {
        ++lines_;
        if (!isUtf8(line))
            ++notUtf8_;
        if (lines_ <= kParsedInFull && !json::accept(line))
            ++invalid_;
        // Overwritten by each line, so that finish() can parse the last one however many came
        // before.
        last_ = line;
    }
    // Call it once after the last record, since without it the counted errors go unreported. If
    // check() was never called, the empty last line is no JSON and the test fails.
    void finish()
    {
        EXPECT_EQ(notUtf8_, 0u);
        EXPECT_EQ(invalid_, 0u);
        EXPECT_TRUE(json::accept(last_)) << last_.substr(0, 200);
    }

private:
    // Parsing in full is limited to this many lines, while the UTF-8 check runs on all of them.
    static constexpr std::size_t kParsedInFull = 50;
    std::size_t lines_ = 0;
    std::size_t notUtf8_ = 0;
    std::size_t invalid_ = 0;
    std::string last_;
};

class HostileInputTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputTest, EveryLineIsAnsweredAndTheJsonStaysValid)
{
    const std::string script = GetParam().make();
    const std::size_t lineCount = readStepScript(script).size();
    std::size_t lineRecords = 0;
    std::size_t endRecords = 0;
    JsonLineCheck jsonCheck;
    // Records are checked as they arrive and then dropped, so memory does not grow with the number
    // of lines.
    replayScript(script, {}, [&](const ReplayRecord& record) {
        lineRecords += std::holds_alternative<LineRecord>(record) ? 1 : 0;
        endRecords += std::holds_alternative<EndRecord>(record) ? 1 : 0;
        jsonCheck.check(jsonLine(record));
    });
    // Each line the script reader finds must get exactly one line record, whether it was played,
    // refused or skipped.
    EXPECT_EQ(lineRecords, lineCount);
    EXPECT_EQ(endRecords, 1u);
    jsonCheck.finish();
}

INSTANTIATE_TEST_SUITE_P(Scripts,
                         HostileInputTest,
                         ::testing::Values(HostileCase{"RandomBytes10MB", randomBytes},
                                           HostileCase{"FourHundredThousandLines", manyLines},
                                           HostileCase{"Nuls", nuls},
                                           HostileCase{"LoneLeadBytes", loneLeadBytes},
                                           HostileCase{"HugeNumbers", hugeNumbers}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RandomUtf8InputTest, IsReplayedLineByLineWithValidJson)
{
    // Random bytes are mostly broken UTF-8, so this puts the conversion to GBK under load first.
    // The line count below is taken from the converted script, the same one that is replayed.
    const std::string script = scriptFromInput(randomBytes().substr(0, 1024 * 1024), ScriptEncoding::Utf8);
    std::size_t lineRecords = 0;
    JsonLineCheck jsonCheck;
    replayScript(script, {}, [&](const ReplayRecord& record) {
        lineRecords += std::holds_alternative<LineRecord>(record) ? 1 : 0;
        jsonCheck.check(jsonLine(record));
    });
    EXPECT_EQ(lineRecords, readStepScript(script).size());
    jsonCheck.finish();
}

}  // namespace
}  // namespace kalvenor

namespace kalvenor {
namespace {

// A list that goes on after its final pair: the lines after it are not
// played, and the replay says how many, after everything it said before,
// which stays as it was.
TEST(ReplayUnplayedTest, LinesAfterTheFinalPairAreCountedLast)
{
    const std::string won(solutionScript(1));
    std::string longer = won;
    // Both added pairs would be playable on the fresh board dealt after the win, so a replay that
    // went on would change the end record.
    for (int i = 0; i < 260; ++i)
        longer += "\r\n" + std::string(i % 2 ? "91,11" : "1,91");

    const std::vector<std::string> alone = jsonLines(replayScript(won));
    const std::vector<ReplayRecord> records = replayScript(longer);
    const std::vector<std::string> withMore = jsonLines(records);
    ASSERT_EQ(withMore.size(), alone.size() + 1);
    // Everything but the added last record must match the replay of the solution alone.
    EXPECT_EQ(std::vector<std::string>(withMore.begin(), withMore.end() - 1), alone);

    const json last = json::parse(withMore.back());
    // Solution 1 has 111 lines, so the unplayed ones run from 111 + 1 = 112 to 111 + 260 = 371.
    EXPECT_EQ(last["notPlayed"]["afterFinalPairAtLine"], 111);
    EXPECT_EQ(last["notPlayed"]["lines"], 260);
    EXPECT_EQ(textLines(records.back()),
              "lines 112 to 371 not played: the game was won at line 111 (260 lines)\n");
}

TEST(ReplayUnplayedTest, NothingIsSaidWhenNothingFollowsOrNoGameWasWon)
{
    // A win with nothing after it, a win followed only by a line break, which counts as no line,
    // and a script that ends without a win.
    for (const std::string& script : {std::string(solutionScript(3)),
                                      std::string(solutionScript(3)) + "\r\n",
                                      std::string("1,91\r\n91,11\r\n5,5\r\n")}) {
        for (const ReplayRecord& record : replayScript(script))
            EXPECT_FALSE(std::holds_alternative<UnplayedRecord>(record));
    }
}

}  // namespace
}  // namespace kalvenor
