// Kalvenor: the window program. Its command line answers only --help and
// --version (game_command_line.h).

#include <QApplication>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/game_command_line.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/sound/sound_warm_up.h"
#include "platform/qt/startup/heap_trim.h"
#include "platform/qt/startup/runtime_dir_log_filter.h"
#include "platform/qt/startup/session_bus_warm_up.h"
#include "platform/qt/widgets/tile_widget.h"
#include "platform/qt/x11/graphical_session.h"

int main(int argc, char* argv[])
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (const auto status = kalvenor::answerGameCommandLine(args, stdout, stderr))
        return *status;

    // Before Qt: its platform plugin aborts when it finds no display.
    if (const std::optional<std::string> missing = kalvenor::missingGraphicalSession()) {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 1;
    }
    kalvenor::limitHeapArenas();
    kalvenor::quietRuntimeDirWarnings();
    QApplication qtApp(argc, argv);
    const std::jthread sessionBus = kalvenor::warmUpSessionBus();
    // The desktop entry's name: Wayland compositors match the window to its
    // entry (and icon) by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(KALVENOR_APP_ID));
    kalvenor::installTileFontSubstitutions();

    kalvenor::QtToolkit toolkit;
    kalvenor::Application game(toolkit);
    const kalvenor::SoundWarmUp soundWarmUp([&toolkit] { toolkit.prepareSound(); });
    toolkit.setVisible(toolkit.mainWindow(), true);
    // MainWindow's created event: the set-up, with the rules on a first run.
    game.start();
    // Ended already (from the rules box's time, say): nothing left to run.
    if (toolkit.quitRequested())
        return 0;
    qtApp.exec();
    return 0;
}
