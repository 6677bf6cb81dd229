// Kalvenor: the window program. Reads no command line.

#include <QApplication>

#include "platform/qt/qt_toolkit.h"
#include "platform/qt/tile_widget.h"
#include "ui/application.h"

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
    qtApp.exec();
    return 0;
}
