// The clipboard on a real X server, held by another program: one that never
// answers, and one that offers a long text. Run by clipboard_owner.sh, which
// starts the X server; CLIPBOARD_OWNER names the owner program.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <string>

#include "app/application.h"
#include "demo/demo_player.h"
#include "demo/demo_texts.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/widgets/main_window_widget.h"
#include "platform/qt/widgets/step_box.h"
#include "platform/qt/x11/x11_selection.h"
#include "support/peak_resident.h"
#include "ui/ui_texts.h"

using namespace kalvenor;

using kalvenor::testing_support::peakResidentKb;
using kalvenor::testing_support::resetPeakResident;

namespace {

constexpr int kTickMs = 20;

// Kills the owner with the test.
class Owner {
public:
    explicit Owner(const QStringList& arguments)
    {
        process_.start(QString::fromLocal8Bit(qgetenv("CLIPBOARD_OWNER")), arguments);
        ready_ = process_.waitForReadyRead(10000) && process_.readLine().trimmed() == "ready";
    }
    ~Owner()
    {
        process_.kill();
        process_.waitForFinished();
    }
    bool ready() const { return ready_; }

private:
    QProcess process_;
    bool ready_ = false;
};

// Counts what the window does while the game waits: timer ticks, each asking
// for a repaint, and the paints that follow.
class Liveliness : public QObject {
public:
    explicit Liveliness(QWidget* window) : window_(window)
    {
        window_->installEventFilter(this);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            ++ticks;
            window_->update();
        });
        timer_.start(kTickMs);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int ticks = 0;
    int paints = 0;

private:
    QWidget* window_;
    QTimer timer_;
};

QWidget* stepBoxEditor(QtToolkit& tk)
{
    return qobject_cast<StepBox*>(tk.widget(tk.stepBox()))->editor();
}

}  // namespace

class ClipboardOwnerTest : public QObject {
    Q_OBJECT

private slots:
    void silentOwnerReadsAsNoTextWhileTheWindowLives();
    void anotherProgramsTextArrivesWhole_data();
    void anotherProgramsTextArrivesWhole();

private:
    QTemporaryDir dir_;
};

// Ctrl+B with an owner that never answers: the window repaints, a second
// Ctrl+B and the popup menu work during the wait, the wait ends after its
// bound, and the clipboard reads as empty: the notice that it holds no steps,
// and no demonstration.
void ClipboardOwnerTest::silentOwnerReadsAsNoTextWhileTheWindowLives()
{
    QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
    Owner owner({QStringLiteral("--silent")});
    QVERIFY(owner.ready());

    QtToolkit tk(dir_.filePath(QStringLiteral("settings.ini")).toStdString());
    tk.writeSetting(texts::kFirstRunMark, texts::kFirstRunDone);
    Application game(tk);
    tk.setVisible(tk.mainWindow(), true);
    game.start();
    QVERIFY(QTest::qWaitForWindowExposed(tk.mainWindowWidget()));
    const std::string stepsBefore = tk.stepText();

    Liveliness live(tk.mainWindowWidget());
    bool menuShown = false;
    QTimer::singleShot(300, [&] { QTest::keyClick(stepBoxEditor(tk), Qt::Key_B, Qt::ControlModifier); });
    QTimer::singleShot(500, [&] {
        QTimer::singleShot(200, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menuShown = menu->isVisible() && !menu->actions().isEmpty();
                menu->close();
            }
        });
        game.onWindowRightClick();
    });

    // The notice waits in its box; the player closes it.
    QStringList notices;
    QTimer closer;
    closer.setInterval(kTickMs);
    QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                notices << box->text();
                box->button(QMessageBox::Ok)->click();
            }
    });
    closer.start();

    QElapsedTimer waited;
    waited.start();
    QTest::keyClick(stepBoxEditor(tk), Qt::Key_B, Qt::ControlModifier);
    const qint64 ms = waited.elapsed();
    closer.stop();
    qInfo("Ctrl+B with a silent owner returned after %lld ms: %d ticks, %d paints",
          ms,
          live.ticks,
          live.paints);

    // One bound, not one per press: the second Ctrl+B joined the first wait.
    QVERIFY2(ms >= kSelectionSilenceMs - 100 && ms < kSelectionSilenceMs + 1500,
             qPrintable(QString::number(ms)));
    QVERIFY2(live.ticks >= int(ms / kTickMs / 3), qPrintable(QString::number(live.ticks)));
    QVERIFY(live.paints >= 5);
    QVERIFY(menuShown);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.front(),
             QString::fromUtf8(texts::kClipboardHoldsNoSteps.data(),
                               qsizetype(texts::kClipboardHoldsNoSteps.size())));
    QVERIFY(!game.player().active());
    QCOMPARE(game.player().state(), DemoState::Idle);
    QCOMPARE(tk.stepText(), stepsBefore);
    QVERIFY(!tk.quitRequested());
}

void ClipboardOwnerTest::anotherProgramsTextArrivesWhole_data()
{
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("two lines") << QByteArray("1,91\n91,11") << QByteArray("1,91\r\n91,11");
    QTest::newRow("Chinese") << QByteArray("１，９１\r\n五")
                             << QByteArray("\xA3\xB1\xA3\xAC\xA3\xB9\xA3\xB1\r\n\xCE\xE5");
    const QByteArray line = "1," + QByteArray(20 * 1024 * 1024, '9');
    QTest::newRow("one line of 20 MiB") << line << line;
}

// A text from another program arrives whole, in GBK with CR LF, however long,
// with events processed meanwhile and a peak memory of a few times its size.
void ClipboardOwnerTest::anotherProgramsTextArrivesWhole()
{
    QFETCH(QByteArray, offered);
    QFETCH(QByteArray, expected);
    QFile file(dir_.filePath(QStringLiteral("offered.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(offered);
    file.close();
    Owner owner({QStringLiteral("--text"), file.fileName()});
    QVERIFY(owner.ready());

    QtToolkit tk(dir_.filePath(QStringLiteral("settings.ini")).toStdString());
    tk.setVisible(tk.mainWindow(), true);
    Liveliness live(tk.mainWindowWidget());
    QTest::qWait(100);
    resetPeakResident();
    const qint64 before = peakResidentKb();
    QElapsedTimer reading;
    reading.start();
    const std::string text = tk.clipboardGbk();
    const qint64 ms = reading.elapsed();
    const qint64 peakGrowthKb = peakResidentKb() - before;
    qInfo("%lld bytes read in %lld ms, peak resident +%lld kB, %d ticks meanwhile",
          qint64(text.size()),
          ms,
          peakGrowthKb,
          live.ticks);

    QCOMPARE(qsizetype(text.size()), expected.size());
    QVERIFY(text == expected.toStdString());
    QVERIFY2(ms < 10000, qPrintable(QString::number(ms)));
    if (expected.size() > 1024 * 1024) {
        QVERIFY2(peakGrowthKb < 6 * expected.size() / 1024, qPrintable(QString::number(peakGrowthKb)));
        QVERIFY(live.ticks > 0);
    }
}

QTEST_MAIN(ClipboardOwnerTest)
#include "clipboard_owner_test.moc"
