// kalvenor-solve as a command: what it prints for a step list, the exit
// status of each answer, and its arguments. Every printed continuation is
// appended to its input and replayed to the victory by the game's own replay.

#include <atomic>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/replay_session.h"
#include "app/solve_command.h"
#include "demo/builtin_solutions.h"
#include "demo/step_script.h"
#include "platform/text_codec.h"
#include "solver/position.h"

namespace kalvenor {
namespace {

// Long enough for any position these tests ask about, in a sanitized debug
// build too; the search's answer does not depend on the machine's speed.
constexpr std::string_view kPatient = "--time-limit=60000";

// Follows the command's own two stages. Parsing yields either a finished answer (help, version or
// a usage error), returned without looking at `input`, or the arguments that solveInput works
// with. Tests can thus check every outcome through a single SolveOutput.
SolveOutput run(std::string_view input,
                std::vector<std::string_view> words = {},
                const std::atomic<bool>* cancel = nullptr)
{
    const auto parsed = parseSolveArguments(words);
    if (const auto* answer = std::get_if<SolveOutput>(&parsed))
        return *answer;
    return solveInput(input, std::get<SolveArguments>(parsed), cancel);
}

// Takes UTF-8 and converts it, since the replay reads GBK. One victorious settlement anywhere is
// enough, even if more records follow it; a script without a settlement gives false.
bool replaysToVictory(std::string_view script)
{
    bool victory = false;
    for (const ReplayRecord& record : replayScript(utf8ToGbk(script))) {
        if (const auto* settlement = std::get_if<SettlementRecord>(&record))
            victory = victory || settlement->victory;
    }
    return victory;
}

// Splits at CR LF. A closing CR LF adds no empty last line, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            // Marks an unfinished last line so that comparisons fail on it: "01,91\r\n02" becomes
            // "01,91" and "02<no CR LF>".
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The first `count` lines of a built-in game, CR LF after each.
std::string prefixOf(int solution, int count)
{
    std::string text;
    for (const StepLine& line : readStepScript(solutionScript(solution))) {
        // Selects by the number the script reader assigned, so a `count` past the end returns the
        // whole game.
        if (line.number <= count)
            text += line.text + "\r\n";
    }
    return text;
}

TEST(SolveCommandTest, EmptyListGivesAWinClearingAtEveryStep)
{
    const SolveOutput output = run("", {kPatient});
    ASSERT_EQ(output.exitCode, kSolveExitWin) << output.err;
    const std::vector<std::string> lines = linesOf(output.out);
    // 99 lines are the minimum for 100 tiles: 98 steps clear one each and the final pair clears
    // two. With the victory checked below, this count leaves no room for a step that clears
    // nothing.
    EXPECT_EQ(lines.size(), 99u);
    for (const std::string& line : lines) {
        // Reads the printed line back and writes it again, which pins the exact format, such as
        // the leading zero in "01,91". If the reader finds no step, at(0) throws and the test
        // fails.
        const StepLine read = readStepScript(line).at(0);
        EXPECT_TRUE(read.inRange) << line;
        EXPECT_EQ(line,
                  stepLine(solver::Step{static_cast<std::uint8_t>(read.first),
                                        static_cast<std::uint8_t>(read.second)}));
    }
    EXPECT_TRUE(replaysToVictory(output.out));
}

TEST(SolveCommandTest, ContinuationsOfTheBuiltInGamesReplayToVictory)
{
    int won = 0;
    int asked = 0;
    for (int solution = 1; solution <= kSolutionCount; ++solution) {
        // Asks after 10, 30, 50, 70 and 90 steps, five questions per built-in game.
        for (int k = 10; k <= 90; k += 20) {
            const std::string input = prefixOf(solution, k);
            const SolveOutput output = run(input, {kPatient});
            ++asked;
            // Each prefix comes from a game that was won, so a winning continuation exists and "no
            // win" would be a wrong answer, not a slow one.
            EXPECT_NE(output.exitCode, kSolveExitNone) << "solution " << solution << " after " << k;
            EXPECT_NE(output.exitCode, kSolveExitUsage) << output.err;
            if (output.exitCode != kSolveExitWin)
                continue;
            ++won;
            // The prefix ends in CR LF, so the printed steps can be appended directly.
            EXPECT_TRUE(replaysToVictory(input + output.out)) << "solution " << solution << " after " << k;
        }
    }
    // An "unknown" answer passes the two checks in the loop and is skipped there; this comparison
    // makes it fail too.
    EXPECT_EQ(won, asked);
}

TEST(SolveCommandTest, AListThatAlreadyWonNeedsNothingMore)
{
    const std::string won(solutionScript(3));
    // The extra step after the victory must be ignored: the answer is still a win with nothing
    // left to play.
    const SolveOutput text = run(won + "\r\n1,91");
    EXPECT_EQ(text.exitCode, kSolveExitWin);
    EXPECT_EQ(text.out, "");
    const nlohmann::json json = nlohmann::json::parse(run(won, {"--json"}).out);
    EXPECT_EQ(json["result"], "win");
    EXPECT_TRUE(json["steps"].empty());
}

TEST(SolveCommandTest, JsonTellsTheSameStepsAndCountsThoseClearingNothing)
{
    const std::string input = prefixOf(1, 50);
    const SolveOutput text = run(input, {kPatient});
    const SolveOutput json = run(input, {"--json", kPatient});
    ASSERT_EQ(json.exitCode, text.exitCode);
    // ordered_json keeps the keys as printed. Plain json would sort them by name and hide a change
    // of order.
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(json.out);
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"result", "steps", "swapOnlySteps", "nodes", "milliseconds"}));
    ASSERT_EQ(text.exitCode, kSolveExitWin) << text.err;
    EXPECT_EQ(object["result"], "win");
    // Text and JSON come from two separate searches, so this also relies on the same position
    // giving the same line again.
    EXPECT_EQ(object["steps"].get<std::vector<std::string>>(), linesOf(text.out));

    int swapOnly = 0;
    // Recounts the steps without a clearing from the game's replay, independently of the solver.
    // Lines up to 50 belong to the input and are left out; a step counts when its second click
    // merely swapped the two tiles.
    for (const ReplayRecord& record : replayScript(input + text.out)) {
        const auto* line = std::get_if<LineRecord>(&record);
        if (line && line->number > 50 && line->clicks.size() == 2 &&
            line->clicks[1].kind == ClickOutcome::Kind::SwapOnly)
            ++swapOnly;
    }
    EXPECT_EQ(object["swapOnlySteps"], swapOnly);
    EXPECT_GT(object["nodes"].get<int>(), 0);
}

// 10 + 90 (one column) clears tile 100 first: the final pair can never come.
// 1 + 91 clears 92, then 9 + 91 (now in the top row) clears tile 100 second.
TEST(SolveCommandTest, NoWinAnswersOneAndSaysSo)
{
    for (const char* input : {"10,90\r\n", "01,91\r\n09,91\r\n"}) {
        const SolveOutput output = run(input);
        // This status means the search proved that no win exists. Running out of time has a status
        // of its own.
        EXPECT_EQ(output.exitCode, kSolveExitNone) << input;
        EXPECT_EQ(output.out, "") << input;
        EXPECT_EQ(output.err, "kalvenor-solve: no win from this position\n");
        // With --json the result goes to standard output even when there is no win, whereas the
        // plain form leaves it empty and writes to standard error.
        EXPECT_EQ(nlohmann::json::parse(run(input, {"--json"}).out)["result"], "none");
    }
}

TEST(SolveCommandTest, TimeLimitAndCancelAnswerThree)
{
    // A limit of 0 ends the search before it can find a line, which must be reported as unknown
    // and not as "no win". The value is a separate word here and joined with "=" below; both forms
    // are accepted.
    const SolveOutput late = run("", {"--time-limit", "0"});
    EXPECT_EQ(late.exitCode, kSolveExitUnknown);
    EXPECT_EQ(late.out, "");
    EXPECT_NE(late.err.find("time limit"), std::string::npos);

    // Already set when the search begins. The limit of a minute keeps the clock from being the
    // reason for the unknown answer.
    const std::atomic<bool> cancel{true};
    const SolveOutput cancelled = run("", {"--json", "--time-limit=60000"}, &cancel);
    EXPECT_EQ(cancelled.exitCode, kSolveExitUnknown);
    EXPECT_EQ(nlohmann::json::parse(cancelled.out)["result"], "unknown");
}

TEST(SolveCommandTest, GbkInputIsReadAsTheReplayReadsIt)
{
    // Full-width digits (GBK A3 B0 …) read as ASCII ones.
    const std::string gbk = "\xA3\xB0\xA3\xB1,91\r\n";
    const SolveOutput output = run(gbk, {"--encoding", "gbk", kPatient});
    ASSERT_EQ(output.exitCode, kSolveExitWin) << output.err;
    // The continuation is replayed behind the ASCII spelling of the same step, which shows that
    // the full-width digits were read as 01.
    EXPECT_TRUE(replaysToVictory("01,91\r\n" + output.out));
}

TEST(SolveCommandTest, PendingSelectionIsRefused)
{
    // The second line names tile 5 twice, which selects it without forming a pair. The command
    // refuses such a list instead of choosing a partner.
    const SolveOutput output = run("1,91\r\n5,5\r\n");
    EXPECT_EQ(output.exitCode, kSolveExitUsage);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "kalvenor-solve: the step list ends with a tile selected and no partner for it\n");
}

struct BadArguments {
    // Views of string literals, which live as long as the program, so they stay valid in the
    // copies gtest keeps.
    std::vector<std::string_view> words;
    // Just the start of the message after the program name; what follows may change without
    // touching the table.
    std::string_view message;
};

class SolveArgumentsTest : public ::testing::TestWithParam<BadArguments> {};

TEST_P(SolveArgumentsTest, AnswerTwoWithOneLine)
{
    const SolveOutput output = run("", GetParam().words);
    EXPECT_EQ(output.exitCode, kSolveExitUsage);
    EXPECT_EQ(output.out, "");
    EXPECT_TRUE(output.err.starts_with("kalvenor-solve: " + std::string(GetParam().message))) << output.err;
    // The first line break must be the last character, so the error is exactly one line. For an
    // empty error both sides would equal npos; the prefix check above catches that case.
    EXPECT_EQ(output.err.find('\n'), output.err.size() - 1) << output.err;
}

// A word after --time-limit is taken as its value even when it starts with a dash, so -5 is
// reported as a bad number and not as an unknown option. Trailing letters, as in 1s, are refused
// too.
INSTANTIATE_TEST_SUITE_P(
    Table,
    SolveArgumentsTest,
    ::testing::Values(BadArguments{{"--bogus"}, "unknown option --bogus;"},
                      BadArguments{{"-x"}, "unknown option -x;"},
                      BadArguments{{"--time-limit"}, "--time-limit needs a value;"},
                      BadArguments{{"--time-limit", "-5"}, "--time-limit needs milliseconds, not -5;"},
                      BadArguments{{"--time-limit=1s"}, "--time-limit needs milliseconds, not 1s;"},
                      BadArguments{{"--encoding", "latin1"}, "unknown encoding latin1"},
                      BadArguments{{"--encoding"}, "--encoding needs a value;"},
                      BadArguments{{"a.txt", "b.txt"}, "only one FILE may be given;"}));

TEST(SolveCommandTest, HelpAndVersionGoToStandardOutput)
{
    const SolveOutput help = run("", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: kalvenor-solve [OPTION]... [FILE]\n"));
    EXPECT_EQ(run("", {"-h"}).out, help.out);
    // --version answers even beside another valid option, and nothing is solved.
    const SolveOutput version = run("", {"--json", "--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("kalvenor-solve (Kalvenor) "));
    // After "--" they are file names.
    EXPECT_EQ(run("", {"--", "--help", "x"}).exitCode, kSolveExitUsage);
}

}  // namespace
}  // namespace kalvenor
