// Kalvenor: the window program. Reads no command line.

#include <QApplication>
#include <QTimer>

#include "platform/qt/qt_toolkit.h"
#include "platform/qt/tile_widget.h"
#include "ui/application.h"

namespace {

// The sound is got ready this long after the window is shown: its first frame
// is painted by then, and the audio libraries load on the sound thread while
// the player looks at the board, not while the board is drawn.
constexpr int kSoundWarmUpDelayMs = 300;

}  // namespace

int main(int argc, char* argv[])
{
    QApplication qtApp(argc, argv);
    kalvenor::installTileFontSubstitutions();

    kalvenor::QtToolkit toolkit;
    kalvenor::Application game(toolkit);
    toolkit.setVisible(toolkit.mainWindow(), true);
    // MainWindow's created event: the set-up, with the rules on a first run.
    game.start();
    // Ended already (from the rules box's time, say): nothing left to run.
    if (toolkit.quitRequested())
        return 0;
    QTimer::singleShot(kSoundWarmUpDelayMs, &qtApp, [&toolkit] { toolkit.prepareSound(); });
    qtApp.exec();
    return 0;
}
