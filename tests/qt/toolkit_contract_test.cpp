// The toolkit contract (support/toolkit_contract.h) on the two toolkits of
// the Linux build: the in-memory one behind the replay tool, and the Qt
// widgets on the offscreen platform.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_toolkit.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/widgets/main_window_widget.h"
#include "platform/qt/widgets/popup_menu.h"
#include "platform/qt/widgets/step_box.h"
#include "support/recording_toolkit.h"
#include "support/toolkit_contract.h"

namespace kalvenor {
namespace {

// ---- The in-memory toolkit's side ----------------------------------------------
class HeadlessSide {
public:
    static constexpr bool kVirtualClock = true;

    InspectableToolkit& toolkit() { return tk_; }
    HeadlessToolkit& headless() { return tk_; }

    // A click handled at once, as the replay's player delivers it.
    void click(Ref tile)
    {
        tk_.dispatchFrom(tile, [this, tile] {
            if (ToolkitEvents* events = tk_.events())
                events->tileLeftReleased(tile);
        });
    }
    // A click waiting in the queue for the next processEvents.
    void postClick(Ref tile)
    {
        tk_.post([this, tile] { click(tile); });
    }
    // Shows the popup and picks `item` (kNothing: dismisses it).
    MenuId popupPicking(const std::vector<MenuEntry>& entries, MenuId item)
    {
        tk_.onPopupMenu = [item](const std::vector<MenuEntry>&, Point) { return item; };
        return tk_.popupMenu(entries, {40, 30});
    }
    void showMainWindow() { tk_.setVisible(tk_.mainWindow(), true); }
    // Whether the step box shows its last line; nullopt without a view.
    std::optional<bool> stepEndInView() { return std::nullopt; }
    void scrollStepsToTop() {}
    // Whether `holds` comes true; the in-memory toolkit has nothing in flight.
    template <typename Condition>
    bool eventually(Condition holds)
    {
        return holds();
    }
    void putOnClipboard(const std::string& utf8) { tk_.setClipboardGbk(utf8ToGbk(utf8)); }
    void makeSettingsUnwritable() { tk_.setSettingsWritable(false); }
    // The player answers the coming boxes with `answer`, after `whileOpen`.
    void answerBoxes(MessageAnswer answer, std::function<void()> whileOpen)
    {
        tk_.onMessageBox = [answer, whileOpen](const std::string&, MessageButtons) {
            whileOpen();
            return answer;
        };
    }

private:
    // The in-memory toolkit with the test's player in front of it.
    testing::RecordingToolkit tk_;
};

// ---- The Qt toolkit's side -------------------------------------------------------
class QtSide {
public:
    static constexpr bool kVirtualClock = false;

    QtSide() : tk_(settingsIn(settingsDir_)) {}

    InspectableToolkit& toolkit() { return tk_; }

    // A real mouse click, delivered at once.
    void click(Ref tile)
    {
        QWidget* w = tk_.widget(tile);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // A press and release queued for the widget, as the window system's
    // events wait for the next round of the event loop.
    void postClick(Ref tile)
    {
        QWidget* w = tk_.widget(tile);
        ASSERT_NE(w, nullptr);
        const QPointF at = w->rect().center();
        const QPointF global = w->mapToGlobal(at);
        QCoreApplication::postEvent(
            w, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(
            w, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {}));
    }
    // Opens the popup and clicks `item` in it (kNothing: closes it). An item
    // that does not close the menu (a separator, a disabled item) leaves it to
    // be closed.
    MenuId popupPicking(const std::vector<MenuEntry>& entries, MenuId item)
    {
        QTimer poll;
        poll.setInterval(2);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&poll, item] {
            auto* menu = qobject_cast<PopupMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll.stop();
            if (QAction* action = actionFor(*menu, item)) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                if (!menu->isVisible())
                    return;
            }
            menu->close();
        });
        poll.start();
        return tk_.popupMenu(entries, {40, 30});
    }
    void showMainWindow()
    {
        tk_.setVisible(tk_.mainWindow(), true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tk_.mainWindowWidget()));
        // The step box builds its editor once shown.
        ASSERT_TRUE(eventually([this] { return editor() != nullptr; }));
    }
    std::optional<bool> stepEndInView()
    {
        QPlainTextEdit* box = editor();
        if (!box)
            return false;
        QCoreApplication::processEvents();
        const QScrollBar* bar = box->verticalScrollBar();
        return bar->maximum() > 0 && bar->value() == bar->maximum();
    }
    void scrollStepsToTop()
    {
        if (QPlainTextEdit* box = editor())
            box->verticalScrollBar()->setValue(0);
    }
    // Whether `holds` comes true while the window system catches up.
    template <typename Condition>
    bool eventually(Condition holds)
    {
        QElapsedTimer waited;
        waited.start();
        while (!holds()) {
            if (waited.elapsed() > 3000)
                return false;
            QTest::qWait(5);
        }
        return true;
    }
    void putOnClipboard(const std::string& utf8)
    {
        if (utf8.empty())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
    }
    // The player answers the next box by clicking `answer`'s button, after
    // `whileOpen` has run inside the box's wait.
    void answerBoxes(MessageAnswer answer, std::function<void()> whileOpen)
    {
        boxPoll_ = std::make_unique<QTimer>();
        boxPoll_->setInterval(2);
        QObject::connect(boxPoll_.get(), &QTimer::timeout, boxPoll_.get(), [this, answer, whileOpen] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible())
                    continue;
                boxPoll_->stop();
                whileOpen();
                if (QAbstractButton* button = box->button(buttonFor(answer)))
                    button->click();
                return;
            }
        });
        boxPoll_->start();
    }
    // The configuration folder cannot be made: a file stands in its way.
    void makeSettingsUnwritable()
    {
        const QString blocker = settingsDir_.filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        qputenv("XDG_CONFIG_HOME", (blocker + QStringLiteral("/config")).toUtf8());
    }

private:
    // The settings go where the desktop keeps them, one file per key, in a
    // configuration folder of the test's own.
    static std::string settingsIn(const QTemporaryDir& dir)
    {
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        return {};
    }
    static QMessageBox::StandardButton buttonFor(MessageAnswer answer)
    {
        switch (answer) {
        case MessageAnswer::Ok: return QMessageBox::Ok;
        case MessageAnswer::Cancel: return QMessageBox::Cancel;
        case MessageAnswer::Yes: return QMessageBox::Yes;
        case MessageAnswer::No: return QMessageBox::No;
        }
        return QMessageBox::NoButton;
    }
    static QAction* actionFor(const PopupMenu& menu, MenuId item)
    {
        if (item == kNothing)
            return nullptr;
        if (item != GameParts::separator())
            return menu.action(item);
        for (QAction* action : menu.actions())
            if (action->isSeparator())
                return action;
        return nullptr;
    }
    QPlainTextEdit* editor()
    {
        auto* box = qobject_cast<StepBox*>(tk_.widget(GameParts::stepBox(tk_)));
        return box ? box->findChild<QPlainTextEdit*>() : nullptr;
    }

    QTemporaryDir settingsDir_;
    QtToolkit tk_;
    std::unique_ptr<QTimer> boxPoll_;
};

struct SideNames {
    template <typename Side>
    static std::string GetName(int)
    {
        return std::is_same_v<Side, HeadlessSide> ? "Headless" : "Qt";
    }
};

using Sides = ::testing::Types<HeadlessSide, QtSide>;
INSTANTIATE_TYPED_TEST_SUITE_P(Toolkits, ToolkitContract, Sides, SideNames);

}  // namespace
}  // namespace kalvenor

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
