/*
 * Turns command-line words into settings or a finished answer, then replays a step list and
 * searches for a win from the board it leaves. parseSolveArguments yields either SolveArguments or
 * a SolveOutput that is ready to print. solveInput takes the settings with the input bytes, gets
 * its start from startOf and calls the solver only when the list has not already won. The verdict
 * then decides the exit code and the text. Nothing here opens a file or writes to a stream:
 * results and failures alike travel back in SolveOutput.
 */
#include "app/solve_command.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/command_input.h"
#include "demo/script_on_board.h"
#include "solver/search.h"

namespace kalvenor {

namespace {

constexpr std::string_view kUsage =
    "usage: kalvenor-solve [--encoding utf-8|gbk] [--time-limit MS] [--json] [FILE]";
// The default of 2000 ms and the exit codes are spelled out by hand here, so they must change
// together with SolveArguments and the kSolveExit constants.
constexpr std::string_view kHelp =
    "Usage: kalvenor-solve [OPTION]... [FILE]\n"
    "Replay a Kalvenor step list from a freshly started game, as kalvenor-replay\n"
    "does, and look for a way to win from where it leaves the board. The steps of\n"
    "a win are printed one per line (\"01,91\", CR LF ended), ready to follow by\n"
    "hand or to append to the list. With no FILE, or when FILE is -, read\n"
    "standard input.\n"
    "\n"
    "      --encoding utf-8|gbk   how FILE is encoded (default utf-8)\n"
    "      --time-limit MS        search for at most MS milliseconds (default 2000)\n"
    "      --json                 print one JSON object: result, steps, swapOnlySteps,\n"
    "                             nodes, milliseconds\n"
    "  -h, --help                 display this help and exit\n"
    "      --version              output version information and exit\n"
    "\n"
    "Exit status: 0 when a win was found, 1 when no win exists from there,\n"
    "3 when neither was settled in time, 2 for wrong arguments or an unreadable FILE.\n";
// Joined by literal concatenation, so KALVENOR_VERSION has to expand to a string literal.
constexpr std::string_view kVersion = "kalvenor-solve (Kalvenor) " KALVENOR_VERSION "\n";
constexpr std::string_view kNoWin = "no win from this position";
constexpr std::string_view kUnsettled = "neither a win nor its absence settled within the time limit";
constexpr std::string_view kPendingSelection =
    "the step list ends with a tile selected and no partner for it";

// Adds the program name and the line end itself, so callers pass the bare message. Standard output
// stays empty.
SolveOutput failure(const std::string& message)
{
    return SolveOutput{kSolveExitUsage, {}, "kalvenor-solve: " + message + "\n"};
}

// The whole text must be a number: "2000" gives 2000 ms, while "20s" stops at the "s" and is
// refused. Empty text, a leading "+" or space, and a value too large for long long are refused as
// well. "0" is accepted.
std::optional<std::chrono::milliseconds> millisecondsNamed(std::string_view text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return std::chrono::milliseconds(value);
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; advances
// `i` past a separate value. Nothing when `word` is not the option.
std::optional<std::string_view> optionValue(const std::vector<std::string_view>& words,
                                            std::size_t& i,
                                            std::string_view name,
                                            std::optional<std::string>& error)
{
    const std::string_view word = words[i];
    if (word == name) {
        if (i + 1 == words.size()) {
            // An engaged but empty value is returned with the error set, so the caller enters this
            // option's branch and reports it. Returning nothing would let the word run on to
            // "unknown option".
            error = std::string(name) + " needs a value; " + std::string(kUsage);
            return std::string_view();
        }
        return words[++i];
    }
    // The length test comes first so that word[name.size()] exists. "--time-limit=500" yields
    // "500", "--time-limit=" an empty value, and "--time-limits" no match.
    if (word.size() > name.size() && word.starts_with(name) && word[name.size()] == '=')
        return word.substr(name.size() + 1);
    return std::nullopt;
}

const char* resultName(solver::Verdict verdict)
{
    switch (verdict) {
    case solver::Verdict::Win: return "win";
    case solver::Verdict::None: return "none";
    case solver::Verdict::Unknown: break;
    }
    return "unknown";
}

int exitCodeOf(solver::Verdict verdict)
{
    switch (verdict) {
    case solver::Verdict::Win: return kSolveExitWin;
    case solver::Verdict::None: return kSolveExitNone;
    case solver::Verdict::Unknown: break;
    }
    return kSolveExitUnknown;
}

std::string jsonOf(const solver::SearchResult& result)
{
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (const solver::Step step : result.steps)
        steps.push_back(stepLine(step));
    // ordered_json keeps the keys in the order given here; the plain json type would sort them by
    // name.
    const nlohmann::ordered_json object{{"result", resultName(result.verdict)},
                                        {"steps", steps},
                                        {"swapOnlySteps", result.swapOnlySteps},
                                        {"nodes", result.nodes},
                                        {"milliseconds", result.milliseconds}};
    return object.dump() + "\n";
}

std::string stepLinesOf(const solver::SearchResult& result)
{
    std::string text;
    // Every step ends in CR LF, the last one too, so the output can be followed directly by more
    // lines.
    for (const solver::Step step : result.steps)
        text += stepLine(step) + "\r\n";
    return text;
}

}  // namespace

std::variant<SolveArguments, SolveOutput> parseSolveArguments(const std::vector<std::string_view>& words)
{
    // A pass of its own, so help and version win over mistakes elsewhere: "--bogus --help" prints
    // the help and exits with 0. It stops at "--", after which "--help" is a file name.
    for (const std::string_view word : words) {
        if (word == "--")
            break;
        if (word == "--help" || word == "-h")
            return SolveOutput{kSolveExitWin, std::string(kHelp), {}};
        if (word == "--version")
            return SolveOutput{kSolveExitWin, std::string(kVersion), {}};
    }
    SolveArguments args;
    bool haveFile = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        std::optional<std::string> error;
        if (!optionsEnded && word == "--") {
            // Only the first "--" is swallowed; a second one is taken as FILE.
            optionsEnded = true;
        } else if (!optionsEnded && word == "--json") {
            args.json = true;
        } else if (const auto name =
                       optionsEnded ? std::nullopt : optionValue(words, i, "--encoding", error)) {
            if (error)
                return failure(*error);
            const auto encoding = encodingNamed(*name);
            if (!encoding)
                return failure("unknown encoding " + std::string(*name) + " (utf-8 or gbk); " +
                               std::string(kUsage));
            args.encoding = *encoding;
        } else if (const auto limit =
                       optionsEnded ? std::nullopt : optionValue(words, i, "--time-limit", error)) {
            if (error)
                return failure(*error);
            const auto ms = millisecondsNamed(*limit);
            if (!ms)
                return failure("--time-limit needs milliseconds, not " + std::string(*limit) + "; " +
                               std::string(kUsage));
            args.timeLimit = *ms;
        } else if (!optionsEnded && word.size() > 1 && word.front() == '-') {
            // A lone "-" fails the length test above and goes on to the FILE branch, where it
            // stands for standard input.
            return failure("unknown option " + std::string(word) + "; " + std::string(kUsage));
        } else {
            // args.file already holds "-" by default, so a separate flag has to tell whether a
            // FILE was given. An explicit "-" counts as one.
            if (haveFile)
                return failure("only one FILE may be given; " + std::string(kUsage));
            args.file = std::string(word);
            haveFile = true;
        }
    }
    return args;
}

SolveStart startOf(std::string_view scriptGbk)
{
    const ScriptOnBoard played = playScriptOnBoard(scriptGbk);
    SolveStart start;
    start.won = played.board.won();
    start.tileSelected = played.selected != 0;
    // A won game is settled and its board built afresh.
    start.position = start.won ? solver::Position::fresh() : played.board;
    return start;
}

SolveOutput
solveInput(std::string_view inputBytes, const SolveArguments& args, const std::atomic<bool>* cancel)
{
    const SolveStart start = startOf(scriptFromInput(inputBytes, args.encoding));
    // A selection left open matters only while the game is still running; a won list is reported
    // as a win regardless.
    if (start.tileSelected && !start.won)
        return failure(std::string(kPendingSelection));

    solver::SearchResult result;
    if (start.won)
        result.verdict = solver::Verdict::Win;  // nothing left to play
    else
        result = solver::solve(start.position, solver::SearchLimits{args.timeLimit, cancel});

    SolveOutput output;
    output.exitCode = exitCodeOf(result.verdict);
    output.out = args.json ? jsonOf(result) : stepLinesOf(result);
    // With --json the verdict is already in the object, so standard error stays empty and only the
    // exit code repeats it.
    if (!args.json && result.verdict == solver::Verdict::None)
        output.err = "kalvenor-solve: " + std::string(kNoWin) + "\n";
    if (!args.json && result.verdict == solver::Verdict::Unknown)
        output.err = "kalvenor-solve: " + std::string(kUnsettled) + "\n";
    return output;
}

}  // namespace kalvenor
