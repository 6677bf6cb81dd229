// kalvenor-replay: plays a step script on an in-memory board, exactly as the
// demonstration plays it in the window, and tells what every line did.
//
//   kalvenor-replay [--json] [--encoding utf-8|gbk] [--stop-on-error] [FILE]
//   kalvenor-replay --help | --version
//
// FILE absent or "-" reads standard input. Exit status 0 when the replay ran,
// 2 for bad arguments or an unreadable file.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_input.h"
#include "app/replay_json.h"
#include "app/replay_session.h"
#include "platform/console_streams.h"

namespace {

using namespace kalvenor;

constexpr int kExitReplayed = 0;
constexpr int kExitUsage = 2;
constexpr std::string_view kUsage =
    "usage: kalvenor-replay [--json] [--encoding utf-8|gbk] [--stop-on-error] [FILE]";
constexpr std::string_view kHelp =
    "Usage: kalvenor-replay [OPTION]... [FILE]\n"
    "Replay a Kalvenor step list on a board in memory, as the game's demonstration\n"
    "plays it, and tell what every line did. With no FILE, or when FILE is -,\n"
    "read standard input.\n"
    "\n"
    "      --json                 one JSON object per line, settlement and end\n"
    "      --encoding utf-8|gbk   how FILE is encoded (default utf-8)\n"
    "      --stop-on-error        answer \"stop\" where the replay asks to go on\n"
    "  -h, --help                 display this help and exit\n"
    "      --version              output version information and exit\n"
    "\n"
    "Exit status: 0 when the replay ran, 2 for wrong arguments or an unreadable FILE.\n"
    "Manual: man 1 kalvenor-replay\n";
constexpr std::string_view kVersion = "kalvenor-replay (Kalvenor) " KALVENOR_VERSION "\n";

// The defaults are what a call without arguments gets: UTF-8 from standard input, told as plain
// text.
struct Arguments {
    bool json = false;
    bool stopOnError = false;
    ScriptEncoding encoding = ScriptEncoding::Utf8;
    std::string file = "-";
};

// Returns the exit status so that main can report and leave in one statement.
int fail(const std::string& message)
{
    std::fprintf(stderr, "kalvenor-replay: %s\n", message.c_str());
    return kExitUsage;
}

// Fills `args`; an error message when the command line is not understood.
std::optional<std::string> parseArguments(const std::vector<std::string_view>& words, Arguments& args)
{
    // Kept apart from args.file, whose default is already "-"; this way an explicit "-" counts as
    // the one FILE allowed.
    bool haveFile = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        std::optional<std::string_view> encodingName;
        // Only the first "--" is a marker. Words after it are taken as FILE even with a leading
        // dash, including a second "--".
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && word == "--json") {
            args.json = true;
        } else if (!optionsEnded && word == "--stop-on-error") {
            args.stopOnError = true;
        } else if (!optionsEnded && word == "--encoding") {
            // The next word is taken as the name whatever it looks like, so the option must not be
            // the last word.
            if (i + 1 == words.size())
                return "--encoding needs utf-8 or gbk; " + std::string(kUsage);
            encodingName = words[++i];
        } else if (!optionsEnded && word.starts_with("--encoding=")) {
            // "--encoding=gbk" leaves "gbk"; with nothing after the sign the name is empty and is
            // refused below as unknown.
            encodingName = word.substr(std::string_view("--encoding=").size());
        } else if (!optionsEnded && word.size() > 1 && word.front() == '-') {
            // The size test lets a single "-" through to the FILE branch, while "-x" is refused.
            return "unknown option " + std::string(word) + "; " + std::string(kUsage);
        } else {
            if (haveFile)
                return "only one FILE may be given; " + std::string(kUsage);
            args.file = std::string(word);
            haveFile = true;
        }
        // Both spellings of the option meet here, so they share one check. If the option is
        // repeated, the last one counts.
        if (encodingName) {
            const auto encoding = encodingNamed(*encodingName);
            if (!encoding)
                return "unknown encoding " + std::string(*encodingName) + " (utf-8 or gbk); " +
                    std::string(kUsage);
            args.encoding = *encoding;
        }
    }
    return std::nullopt;
}

// Writes by size, so a null byte within the text does not cut it short.
void write(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    // Comes before anything is read or written, because the mode of a stream has to be settled
    // before bytes pass through it.
    useBinaryStandardStreams();
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    // Looks through the words before they are parsed, so a request for help wins over mistakes
    // elsewhere: "--bogus --help" prints the help and exits with 0. The search ends at "--", after
    // which "--help" is a file name.
    for (const std::string_view word : words) {
        if (word == "--")
            break;
        if (word == "--help" || word == "-h" || word == "--version") {
            write(word == "--version" ? std::string(kVersion) : std::string(kHelp));
            return kExitReplayed;
        }
    }
    Arguments args;
    if (const auto error = parseArguments(words, args))
        return fail(*error);

    std::string bytes;
    if (const auto error = readInput(args.file, bytes))
        return fail(*error);

    // Static because stdout goes on using the buffer until the program has ended, after main's
    // locals are gone. setvbuf must also come before the first output on the stream, and the help
    // branch above, which writes earlier, returns at once.
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    const std::string script = scriptFromInput(bytes, args.encoding);
    // Gives up the raw input, since the replay works from the decoded script; a large file is then
    // not held twice.
    bytes = std::string();
    // Records are written as the replay hands them over, not collected first. jsonLine leaves out
    // the line end, so it is added here, while textLines brings its own and may return nothing at
    // all.
    replayScript(script, ReplayOptions{args.stopOnError}, [&args](const ReplayRecord& record) {
        if (args.json)
            write(jsonLine(record) + "\n");
        else
            write(textLines(record));
    });
    std::fflush(stdout);
    return kExitReplayed;
}
