// Kalvenor: the window program on Windows. Its command line answers only
// --help and --version (game_command_line.h).

#include <cstdio>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "app/game_command_line.h"
#include "platform/win32/win32_toolkit.h"

int main(int argc, char* argv[])
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (const auto status = kalvenor::answerGameCommandLine(args, stdout, stderr))
        return *status;

    kalvenor::Win32Toolkit toolkit;
    kalvenor::Application game(toolkit);
    toolkit.setVisible(toolkit.mainWindow(), true);
    // MainWindow's created event: the set-up, with the rules on a first run.
    game.start();
    // Ended already (from the rules box's time, say): nothing left to run.
    if (!toolkit.quitRequested())
        toolkit.runUntilQuit();
    return 0;
}
