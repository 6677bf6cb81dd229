// The game on a Wayland compositor (run by run_under_weston.sh): it starts,
// shows the rules on a first run, plays a move through the window system, and
// what Wayland does not let a client do (place its own window, stay on top)
// passes without a word on the terminal.
//
// The clicks are Qt Test's, sent through the window's QWindow as the Wayland
// plugin delivers the compositor's pointer events; a headless compositor has
// no pointer a script could move.

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <string_view>

#include "app/application.h"
#include "engine/engine_texts.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/settings/settings_store.h"
#include "platform/qt/widgets/main_window_widget.h"
#include "platform/qt/widgets/tile_widget.h"
#include "ui/menu_items.h"
#include "ui/ui_texts.h"

using namespace kalvenor;

namespace {

constexpr double kTimeScale = 0.05;
constexpr int kPollMs = 5;

QString q(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Everything Qt would print on the terminal at warning level or above.
QStringList& terminalWarnings()
{
    static QStringList warnings;
    return warnings;
}

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        terminalWarnings() << QStringLiteral("%1: %2").arg(QString::fromUtf8(context.category), text);
}

// Answers the message boxes that show (OK, or Yes), counting them.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        timer_.setInterval(kPollMs);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible())
                    continue;
                ++answered;
                QAbstractButton* answer = box->button(QMessageBox::Yes);
                (answer ? answer : box->button(QMessageBox::Ok))->click();
            }
        });
        timer_.start();
    }
    int answered = 0;

private:
    QTimer timer_;
};

// Counts the times a window is hidden (as re-creating it does).
class HideWatch : public QObject {
public:
    explicit HideWatch(QWidget& window) { window.installEventFilter(this); }
    int hides = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

}  // namespace

class WaylandSessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithTheRulesAndPlaysAMove();
    void windowCommandsPassQuietly_data();
    void windowCommandsPassQuietly();

private:
    QtToolkit& tk() { return *tk_; }
    MainWindowWidget& window() { return *tk_->mainWindowWidget(); }
    void click(int value);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QtToolkit> tk_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<BoxAnswerer> answerer_;
};

void WaylandSessionTest::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName().startsWith(QLatin1String("wayland")),
             qPrintable(QGuiApplication::platformName()));
    installTileFontSubstitutions();
    qInstallMessageHandler(collectWarnings);
}

// A first run: no mark, so the rules show during the start.
void WaylandSessionTest::init()
{
    terminalWarnings().clear();
    dir_ = std::make_unique<QTemporaryDir>();
    tk_ = std::make_unique<QtToolkit>(dir_->filePath(QStringLiteral("settings.ini")).toStdString());
    tk_->setTimeScale(kTimeScale);
    app_ = std::make_unique<Application>(*tk_);
    answerer_ = std::make_unique<BoxAnswerer>();
    tk_->setVisible(tk_->mainWindow(), true);
    app_->start();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
}

void WaylandSessionTest::cleanup()
{
    answerer_.reset();
    app_.reset();
    tk_.reset();
    dir_.reset();
    QVERIFY2(terminalWarnings().isEmpty(), qPrintable(terminalWarnings().join(QLatin1Char('\n'))));
}

void WaylandSessionTest::click(int value)
{
    const std::vector<Ref> found = tk().findControls(tk().mainWindow(), value, value);
    QVERIFY(!found.empty());
    const Rect r = tk().geometry(found.front());
    QTest::mouseClick(
        window().windowHandle(), Qt::LeftButton, {}, QPoint(r.left + r.width / 2, r.top + r.height / 2));
}

void WaylandSessionTest::startsWithTheRulesAndPlaysAMove()
{
    QCOMPARE(answerer_->answered, 1);
    QCOMPARE(window().windowTitle(), q(texts::kProgramTitle));
    QCOMPARE(tk().clientSize(tk().mainWindow()), (Size{564, 500}));

    click(1);
    click(91);
    QCOMPARE(tk().stepText(), std::string("01,91\r\n"));
    QVERIFY(tk().findControls(tk().mainWindow(), 92, 92).empty());
    QCOMPARE(tk().findControls(tk().mainWindow(), 1, 100).size(), std::size_t(99));
    QCOMPARE(window().windowTitle(), q(texts::kProgramTitle));
}

void WaylandSessionTest::windowCommandsPassQuietly_data()
{
    QTest::addColumn<QList<int>>(
        "commands");  // 1 a left release on the tray icon, 0 keep on top, -1 new game
    QTest::newRow("keep on top twice") << QList<int>{0, 0};
    QTest::newRow("tray hides and shows") << QList<int>{1, 1};
    QTest::newRow("tray shows under keep on top") << QList<int>{0, 1, 1, 0};
    QTest::newRow("new game re-centres") << QList<int>{-1};
}

void WaylandSessionTest::windowCommandsPassQuietly()
{
    QFETCH(QList<int>, commands);
    // Keep on top cannot be had here: the window is not re-created for it
    // (it would vanish and come back wherever the compositor likes), so it
    // hides only when the tray's click hides it.
    HideWatch watch(window());
    for (const int command : commands) {
        const int hidesBefore = watch.hides;
        const bool wasVisible = window().isVisible();
        if (command == 0)
            app_->runMenuCommand(MenuId::KeepOnTop);
        else if (command < 0)
            app_->runMenuCommand(MenuId::NewGame);
        else
            app_->onTrayEvent(TrayAction::LeftRelease);
        QTest::qWait(50);
        const bool trayHides = command == 1 && wasVisible;
        QCOMPARE(watch.hides - hidesBefore, trayHides ? 1 : 0);
        QCOMPARE(tk().alwaysOnTop(tk().mainWindow()), tk().menuChecked(MenuId::KeepOnTop));
    }
    QVERIFY(window().isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    // The window still plays.
    click(2);
    click(92);
    QVERIFY(tk().findControls(tk().mainWindow(), 94, 94).empty());
}

QTEST_MAIN(WaylandSessionTest)
#include "wayland_session_test.moc"
