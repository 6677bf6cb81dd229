/*
 * Decides from the first argument whether the program has anything to do beyond answering its
 * command line. Without arguments the result is empty and the caller goes on to start the game.
 * Otherwise an answer is written to one of the two given streams and the exit status is returned,
 * so the caller must leave with it.
 */
#include "app/game_command_line.h"

#include <string>

namespace kalvenor {

namespace {

constexpr std::string_view kProgram = "kalvenor";

constexpr std::string_view kHelp = "Usage: kalvenor [--help | --version]\n"
                                   "Start Kalvenor, the number puzzle: swap two tiles of one row or column,\n"
                                   "and the tile bearing their sum (less 100 past 100) is cleared.\n"
                                   "\n"
                                   "      --help     display this help and exit\n"
                                   "      --version  output version information and exit\n"
                                   "\n"
                                   "Every command of the game is in the popup menu of a right click.\n"
                                   "The window system is chosen by QT_QPA_PLATFORM (xcb or wayland).\n"
                                   "Manual: man 6 kalvenor\n";

// Written by length, since a string_view need not end in a null character.
void write(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

std::optional<int>
answerGameCommandLine(const std::vector<std::string_view>& args, std::FILE* out, std::FILE* err)
{
    if (args.empty())
        return std::nullopt;
    // Later arguments are not looked at: "--help extra" still prints the help and returns 0.
    const std::string_view first = args.front();
    if (first == "--help") {
        write(out, kHelp);
        return 0;
    }
    if (first == "--version") {
        write(out, std::string(kProgram) + " (Kalvenor) " KALVENOR_VERSION "\n");
        return 0;
    }
    // Only the wording depends on the dash: "-x" is an unrecognized option, "x" an unexpected
    // argument.
    const std::string what = first.starts_with('-') ? "unrecognized option" : "unexpected argument";
    write(err,
          std::string(kProgram) + ": " + what + " '" + std::string(first) + "'; try '" +
              std::string(kProgram) + " --help'\n");
    return kExitUsage;
}

}  // namespace kalvenor
