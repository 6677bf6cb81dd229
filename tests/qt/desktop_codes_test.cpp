// The classic desktop numbers of the seam's values, each pinned once: the
// flags the game's boxes open with, their answers, the notification-area
// icon's codes and Ctrl+B's key code and modifier state.

#include <QTest>

#include "platform/qt/x11/desktop_codes.h"

using namespace kalvenor;
using namespace kalvenor::desktop;

class DesktopCodesTest : public QObject {
    Q_OBJECT

private slots:
    void pinned_data();
    void pinned();
};

void DesktopCodesTest::pinned_data()
{
    QTest::addColumn<int>("mapped");
    QTest::addColumn<int>("pinned");
    // Exclamation icon 48 and system-modal 4096 on every box.
    QTest::newRow("box OK") << messageBoxFlags(MessageButtons::Ok) << 48 + 4096;
    QTest::newRow("box OK/Cancel") << messageBoxFlags(MessageButtons::OkCancel) << 49 + 4096;
    QTest::newRow("box Yes/No") << messageBoxFlags(MessageButtons::YesNo) << 52 + 4096;
    QTest::newRow("answer OK") << answerCode(MessageAnswer::Ok) << 0;
    QTest::newRow("answer Cancel") << answerCode(MessageAnswer::Cancel) << 1;
    QTest::newRow("answer Yes") << answerCode(MessageAnswer::Yes) << 5;
    QTest::newRow("answer No") << answerCode(MessageAnswer::No) << 6;
    QTest::newRow("tray left release") << trayCode(TrayAction::LeftRelease) << 1;
    QTest::newRow("tray left double click") << trayCode(TrayAction::LeftDoubleClick) << 2;
    QTest::newRow("tray right release") << trayCode(TrayAction::RightRelease) << 3;
    QTest::newRow("Ctrl+B key") << keyCode(KeyCombination::CtrlB).virtualKey << 66;
    QTest::newRow("Ctrl+B modifiers") << keyCode(KeyCombination::CtrlB).modifiers << 1;
}

void DesktopCodesTest::pinned()
{
    QFETCH(int, mapped);
    QFETCH(int, pinned);
    QCOMPARE(mapped, pinned);
}

QTEST_APPLESS_MAIN(DesktopCodesTest)
#include "desktop_codes_test.moc"
