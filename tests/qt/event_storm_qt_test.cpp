// A short storm of real input through the Qt widgets: mouse clicks and moves
// through the window system onto tiles, empty cells and the window's surface,
// Ctrl+B in the step box with random clipboard texts, the control window's
// pause and stop buttons, the popup menu picked at random, message boxes
// answered at random. A timer delivers the events, so they arrive between
// handlers and inside the game's waits, boxes and menus alike. The game's
// board rules (support/board_rules.h) are checked after each event: the first
// tier everywhere, both between handlers (see tests/event_storm_test.cpp for
// the full storm over the in-memory toolkit).

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "demo/builtin_solutions.h"
#include "demo/demo_player.h"
#include "demo/step_script.h"
#include "engine/board.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/settings/settings_store.h"
#include "platform/qt/widgets/form_window.h"
#include "platform/qt/widgets/main_window_widget.h"
#include "platform/qt/widgets/tile_widget.h"
#include "support/board_rules.h"
#include "ui/ui_texts.h"

using namespace kalvenor;

namespace {

// A clearing move's 1.7 s of waits pass in about 35 ms.
constexpr double kTimeScale = 0.02;
constexpr int kEventsPerSeed = 500;
constexpr int kTickMs = 3;
constexpr int kStormTimeoutMs = 120'000;
// Events delivered inside events delivered inside ... this deep at most.
constexpr int kMaxNesting = 4;

// Passes every event on to the game and knows whether a game handler is
// running (the storm's "between handlers").
class CountingEvents : public ToolkitEvents {
public:
    explicit CountingEvents(ToolkitEvents& game) : game_(game) {}

    int depth = 0;

    void tileLeftReleased(TileRef tile) override
    {
        run([&] { game_.tileLeftReleased(tile); });
    }
    void tileRightReleased(TileRef tile) override
    {
        run([&] { game_.tileRightReleased(tile); });
    }
    void tileMouseMoved(TileRef tile) override
    {
        run([&] { game_.tileMouseMoved(tile); });
    }
    void windowRightReleased() override
    {
        run([&] { game_.windowRightReleased(); });
    }
    void trayEvent(TrayAction action) override
    {
        run([&] { game_.trayEvent(action); });
    }
    void stepBoxKeyDown(KeyCombination keys) override
    {
        run([&] { game_.stepBoxKeyDown(keys); });
    }
    void buttonClicked(ButtonId button) override
    {
        run([&] { game_.buttonClicked(button); });
    }

private:
    template <typename Handler>
    void run(Handler handler)
    {
        ++depth;
        handler();
        --depth;
    }
    ToolkitEvents& game_;
};

class QtStorm {
public:
    QtStorm(std::uint64_t seed, const QString& iniFile) : random_(seed), tk_(iniFile.toStdString()), app_(tk_)
    {
        tk_.setTimeScale(kTimeScale);
        tk_.setEvents(&events_);
    }
    ~QtStorm() { tk_.setEvents(nullptr); }

    // Runs the storm; the first broken rule, or an empty text.
    QString run()
    {
        tk_.setVisible(tk_.mainWindow(), true);
        app_.start();
        if (!QTest::qWaitForWindowExposed(tk_.mainWindowWidget()))
            return QStringLiteral("the main window never showed");

        QTimer ticks;
        ticks.setInterval(kTickMs);
        QObject::connect(&ticks, &QTimer::timeout, &ticks, [this] { tick(); });
        ticks.start();
        QElapsedTimer elapsed;
        elapsed.start();
        // Until every event is delivered and the game is back between handlers.
        while ((delivered_ < kEventsPerSeed || events_.depth > 0 || running_ > 0 || pending_) &&
               broken_.isEmpty() && elapsed.elapsed() < kStormTimeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ticks.stop();
        if (broken_.isEmpty() && elapsed.elapsed() >= kStormTimeoutMs)
            broken_ = QStringLiteral("the storm did not end (hang?)");
        if (broken_.isEmpty())
            checkBetweenHandlers(QStringLiteral("after the storm"));
        if (broken_.isEmpty()) {
            app_.runMenuCommand(MenuId::Exit);
            if (!tk_.quitRequested() || tk_.exists(tk_.mainWindow()))
                broken_ = QStringLiteral("the exit left the window standing");
        }
        qInfo("Qt storm: %d events, %d of them inside a handler; %d menu picks, %d boxes answered, %lld "
              "settlements",
              delivered_,
              nested_,
              menuPicks_,
              boxesAnswered_,
              static_cast<long long>(app_.game().settlementCount));
        return broken_;
    }

private:
    int roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool chance(int percent) { return roll(0, 99) < percent; }

    MainWindowWidget* window() { return tk_.mainWindowWidget(); }

    // ---- One tick: answer what is open, or deliver one event ----------------------------

    // A timer's tick never runs inside its own earlier tick, so an event that
    // waits (a move, a box, a demonstration) is delivered from a one-shot
    // timer of its own, and the ticks go on inside its wait.
    void tick()
    {
        if (!broken_.isEmpty() || tk_.quitRequested())
            return;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            pickFromMenu(*menu);
            return;
        }
        QMessageBox* box = openBox();
        if (box && (delivered_ >= kEventsPerSeed || chance(40))) {
            answer(*box);
            return;
        }
        if (delivered_ >= kEventsPerSeed) {
            comeBackToAPausedDemonstration();
            return;
        }
        if (pending_ || running_ >= kMaxNesting)
            return;
        pending_ = true;
        QTimer::singleShot(0, window(), [this] {
            pending_ = false;
            if (!broken_.isEmpty() || tk_.quitRequested() || delivered_ >= kEventsPerSeed)
                return;
            ++running_;
            deliverOne();
            --running_;
        });
    }

    QMessageBox* openBox()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible())
                return box;
        }
        return nullptr;
    }

    void answer(QMessageBox& box)
    {
        const QList<QAbstractButton*> buttons = box.buttons();
        if (buttons.isEmpty())
            return;
        ++boxesAnswered_;
        buttons[roll(0, static_cast<int>(buttons.size()) - 1)]->click();
    }

    // A random item of an open menu (never "退出"), or the menu closed.
    void pickFromMenu(QMenu& menu)
    {
        std::vector<QAction*> items;
        for (QAction* action : menu.actions())
            if (action->isVisible() && action->isEnabled() && !action->isSeparator() &&
                action->text() != QStringLiteral("退出"))
                items.push_back(action);
        if (items.empty() || chance(20)) {
            menu.close();
            return;
        }
        QAction* item = items[static_cast<std::size_t>(roll(0, static_cast<int>(items.size()) - 1))];
        ++menuPicks_;
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
    }

    FormWindow* controlWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* control = qobject_cast<FormWindow*>(w); control && control->isVisible())
                return control;
        return nullptr;
    }

    void comeBackToAPausedDemonstration()
    {
        if (app_.player().state() != DemoState::Paused)
            return;
        if (FormWindow* control = controlWindow())
            control->button(chance(70) ? ButtonId::PauseContinue : ButtonId::Stop)->click();
    }

    void deliverOne()
    {
        ++delivered_;
        if (events_.depth > 0)
            ++nested_;
        switch (roll(0, 9)) {
        case 0:
        case 1:
        case 2:
        case 3: clickAt(randomPoint(), chance(80) ? Qt::LeftButton : Qt::RightButton); break;
        case 4:
        case 5: QTest::mouseMove(window()->windowHandle(), randomPoint()); break;
        case 6: {
            FormWindow* control = controlWindow();
            if (control)
                control->button(chance(65) ? ButtonId::PauseContinue : ButtonId::Stop)->click();
            break;
        }
        case 7:
            if (chance(30)) {
                QApplication::clipboard()->setText(randomClipboard());
                QTest::keyClick(tk_.widget(tk_.stepBox()), Qt::Key_B, Qt::ControlModifier);
            }
            break;
        default: clickAt(randomPoint(), Qt::RightButton); break;
        }
        if (tk_.quitRequested())
            return;
        if (events_.depth == 0)
            checkBetweenHandlers(QStringLiteral("event %1").arg(delivered_));
        else
            checkAnywhere(QStringLiteral("event %1 (inside a handler)").arg(delivered_));
    }

    // Mostly a tile's centre, sometimes anywhere on the board or the window.
    QPoint randomPoint()
    {
        const std::vector<TileRef> tiles = findTiles(app_.game(), 1, kTileCount);
        if (!tiles.empty() && chance(80)) {
            const Rect r =
                tk_.geometry(tiles[static_cast<std::size_t>(roll(0, static_cast<int>(tiles.size()) - 1))]);
            return {r.left + r.width / 2, r.top + r.height / 2};
        }
        const QSize size = window()->size();
        return {roll(0, size.width() - 1), roll(0, size.height() - 1)};
    }

    void clickAt(QPoint at, Qt::MouseButton button)
    {
        QTest::mouseClick(window()->windowHandle(), button, {}, at);
    }

    QString randomClipboard()
    {
        if (chance(30)) {
            // The first lines of a built-in solution.
            const std::vector<std::string> lines = splitText(solutionScript(roll(1, kSolutionCount)), "\r\n");
            std::string script;
            for (int i = roll(1, 6); i > 0; --i)
                script +=
                    lines[static_cast<std::size_t>(roll(0, static_cast<int>(lines.size()) - 1))] + "\r\n";
            return QString::fromStdString(script);
        }
        QString text;
        for (int i = roll(0, 40); i > 0; --i) {
            switch (roll(0, 5)) {
            case 0: text += QStringLiteral("\r\n"); break;
            case 1: text += QLatin1Char(','); break;
            case 2: text += QChar(0x4E00 + roll(0, 200)); break;  // ideographs
            case 3: text += QChar(0xFF10 + roll(0, 9)); break;    // full-width digits
            default: text += QString::number(roll(-5, 130)); break;
            }
        }
        return text;
    }

    // ---- The rules ----------------------------------------------------------------------------

    void fail(const QString& where, const QString& what)
    {
        if (broken_.isEmpty())
            broken_ = where + QStringLiteral(": ") + what;
    }

    void checkAnywhere(const QString& where)
    {
        if (const auto broken = kalvenor::testing::brokenRuleAnywhere(app_, tk_))
            return fail(where, QString::fromStdString(*broken));
    }

    void checkBetweenHandlers(const QString& where)
    {
        if (const auto broken = kalvenor::testing::brokenRuleBetweenHandlers(app_, tk_))
            return fail(where, QString::fromStdString(*broken));
        if (controlWindow() != nullptr)
            return fail(where, QStringLiteral("a control window is left over"));
    }

    std::mt19937_64 random_;
    QtToolkit tk_;
    Application app_;
    CountingEvents events_{app_};
    int delivered_ = 0;
    int nested_ = 0;
    int menuPicks_ = 0;
    int boxesAnswered_ = 0;
    int running_ = 0;       // deliveries under way (nested inside each other)
    bool pending_ = false;  // a delivery waits for its one-shot timer
    QString broken_;
};

}  // namespace

class EventStormQtTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installTileFontSubstitutions(); }

    void nothingBreaksUnderRealInput_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::newRow("seed 11") << quint64{11};
        QTest::newRow("seed 2024") << quint64{2024};
    }

    void nothingBreaksUnderRealInput()
    {
        QFETCH(quint64, seed);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("settings.ini"));
        // The rules have been shown on this system already.
        QVERIFY(SettingsStore(ini.toStdString()).write(texts::kFirstRunMark, texts::kFirstRunDone));
        QtStorm storm(seed, ini);
        const QString broken = storm.run();
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("seed %1, %2").arg(seed).arg(broken)));
    }
};

QTEST_MAIN(EventStormQtTest)
#include "event_storm_qt_test.moc"
