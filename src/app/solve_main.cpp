// kalvenor-solve: replays a step list from a freshly started game and prints
// a winning continuation from where it leaves the board.
//
//   kalvenor-solve [--encoding utf-8|gbk] [--time-limit MS] [--json] [FILE]
//   kalvenor-solve --help | --version
//
// Exit status 0 when a win was found, 1 when none exists, 3 when the search
// settled neither in time, 2 for bad arguments or an unreadable file.

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/command_input.h"
#include "app/solve_command.h"
#include "platform/console_streams.h"

namespace {

using namespace kalvenor;

int finish(const SolveOutput& output)
{
    std::fwrite(output.out.data(), 1, output.out.size(), stdout);
    std::fwrite(output.err.data(), 1, output.err.size(), stderr);
    std::fflush(stdout);
    return output.exitCode;
}

}  // namespace

int main(int argc, char** argv)
{
    useBinaryStandardStreams();
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    const auto parsed = parseSolveArguments(words);
    if (const auto* answer = std::get_if<SolveOutput>(&parsed))
        return finish(*answer);
    const SolveArguments& args = std::get<SolveArguments>(parsed);

    std::string bytes;
    if (const auto error = readInput(args.file, bytes))
        return finish(SolveOutput{kSolveExitUsage, {}, "kalvenor-solve: " + *error + "\n"});
    return finish(solveInput(bytes, args));
}
