// The Qt toolkit's own contract, without the game: refs, dispatch and the
// event source, destruction inside a handler, message boxes, the popup menu,
// the control window, always on top, clock and random numbers, clipboard and
// step box texts, key codes.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "demo/builtin_solutions.h"
#include "demo/control_window_form.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/widgets/form_window.h"
#include "platform/qt/widgets/main_window_widget.h"
#include "platform/qt/widgets/popup_menu.h"
#include "platform/qt/widgets/step_box.h"
#include "platform/qt/widgets/tile_widget.h"
#include "platform/text_codec.h"

using namespace kalvenor;

// Drives a live QtToolkit with synthetic clicks and keys, then reads back what the toolkit and its
// widgets report. Tests that need a toolkit build their own, so refs, tags and menu states start
// fresh, while the clipboard is shared by the whole process. Calls that block, such as messageBox
// and popupMenu, are answered by a timer set up beforehand, which fires from the call's inner
// event loop. Deferred deletions are flushed by hand, since a test body runs outside any event
// loop. The metatype declarations let the enums serve as columns in the data tables.
Q_DECLARE_METATYPE(kalvenor::MenuId)
Q_DECLARE_METATYPE(kalvenor::MessageButtons)
Q_DECLARE_METATYPE(kalvenor::MessageAnswer)

namespace {

// Interval of the timers that watch for a box or menu opened by a blocking call; kept short
// because each such test waits at least one tick.
constexpr int kPollMs = 2;

// Every event the toolkit dispatches, with the event source it reported.
class Recorder : public ToolkitEvents {
public:
    // Declare the recorder after its toolkit: it is then destroyed first, and its destructor still
    // has a live toolkit to detach from.
    explicit Recorder(QtToolkit& tk) : tk_(tk) { tk_.setEvents(this); }
    // Detaching keeps the toolkit from dispatching into a dead recorder if events arrive while it
    // shuts down.
    ~Recorder() override { tk_.setEvents(nullptr); }

    // One dispatched event. The source is what the toolkit answered at that moment, and a carries
    // the button, key or tray value as an int, or 0 for events without one.
    struct Seen {
        std::string what;
        Ref source;
        int a = 0;
        int b = 0;
    };
    std::vector<Seen> seen;
    // Optional hooks that run inside the dispatch, so a test can click, destroy or wait while the
    // toolkit is still in the middle of an event.
    std::function<void(Ref)> onTileLeft;
    std::function<void(ButtonId)> onButton;

    void tileLeftReleased(TileRef tile) override
    {
        // Noted before the hook runs, so nested events land in seen in order of their start:
        // outer, then inner. The entry in afterHandler is added after the hook, which gives order
        // of completion: inner, then outer.
        note("left", tile);
        if (onTileLeft)
            onTileLeft(tile);
        afterHandler.push_back(tk_.eventSource());
    }
    void tileRightReleased(TileRef tile) override { note("right", tile); }
    void tileMouseMoved(TileRef tile) override { note("move", tile); }
    void windowRightReleased() override { note("window right", {}); }
    void trayEvent(TrayAction action) override { note("tray", {}, static_cast<int>(action)); }
    void stepBoxKeyDown(KeyCombination keys) override { note("key", {}, static_cast<int>(keys)); }
    void buttonClicked(ButtonId button) override
    {
        note("button", {}, static_cast<int>(button));
        if (onButton)
            onButton(button);
    }

    // The event source once each tile handler had run its course.
    std::vector<Ref> afterHandler;

private:
    // The ref passed in is deliberately left unnamed: the recorded source comes from
    // eventSource(), the value under test, and not from the handler's argument.
    void note(const char* what, Ref, int a = 0, int b = 0)
    {
        seen.push_back({what, tk_.eventSource(), a, b});
    }
    QtToolkit& tk_;
};

// Runs `action` on the first visible message box, from inside its wait.
class BoxAction {
public:
    // Must exist before the blocking messageBox call, because the timer ticks from inside that
    // call's event loop. The action has to end the box in some way, or the call does not return.
    explicit BoxAction(std::function<void(QMessageBox&)> action) : action_(std::move(action))
    {
        timer_.setInterval(kPollMs);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            // The search goes over all top-level windows instead of asking for the active modal
            // widget, since the toolkit's boxes are not modal to the application.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box && box->isVisible()) {
                    // Stopped before the action runs, so the action happens once even if it
                    // processes events itself and further ticks would come due.
                    timer_.stop();
                    action_(*box);
                    return;
                }
            }
        });
        timer_.start();
    }

private:
    std::function<void(QMessageBox&)> action_;
    QTimer timer_;
};

// A flat list whose second field is the depth: a level 2 entry belongs to the nearest level 1
// entry before it. Here seven entries form the top menu, separators included, and three form the
// submenu of Solutions.
const std::vector<MenuEntry> kEntries{
    {MenuId::NewGame, 1, "新游戏"},
    {MenuId::Settle, 1, "终止清算"},
    {MenuId::Separator, 1, "-"},
    {MenuId::QuietMode, 1, "安静模式"},
    {MenuId::Solutions, 1, "成功走法"},
    {solutionMenuItem(1), 2, "1、第一种"},
    {MenuId::Separator, 2, "-"},
    {MenuId::MyStepsHelp, 2, "演示我的步骤..."},
    {MenuId::Separator, 1, "-"},
    {MenuId::CancelMenu, 1, "取消此菜单"},
};

QPoint centreOf(const QRect& r)
{
    return r.center();
}

}  // namespace

// QtTest runs the private slots in the order declared here. A slot ending in _data fills the rows
// for the test of the same name, which then runs once per row.
class QtToolkitTest : public QObject {
    Q_OBJECT

private slots:
    void refsAreNeverReusedAndDeadRefsDoNothing();
    void findControlsByTagInCreationOrder();
    void copyKeepsTheTemplatesState();
    void eventSourceNestsAndIsRestored();
    void tileDestroyedInsideItsOwnHandlerGoesLater();
    void mainWindowResizeSetsTheOuterSize();
    void alwaysOnTopKeepsPlaceAndVisibility();
    void controlWindowForm();
    void controlWindowRefusesToClose();
    void controlWindowButtonsDispatch();
    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void messageBoxShowsLineBreaks();
    void messageBoxEndsWhenTheMainWindowGoes();
    void messageBoxFitsOnTheScreen_data();
    void messageBoxFitsOnTheScreen();
    void popupMenuFollowsTheTree();
    void popupMenuPick_data();
    void popupMenuPick();
    void trayOnlyWithANotificationArea();
    void trayIconWaitsForTheFirstFrame();
    void trayIconComesEvenWithoutAFrame();
    void clockNeverZeroAndScaledForTests();
    void reseedsNeverRepeatAndDrawsStayInRange();
    void clipboardLineEndsBecomeCrLf_data();
    void clipboardLineEndsBecomeCrLf();
    void stepBoxBuildsItsEditorOnceShown();
    void stepBoxKeepsItsTextAndScrollsToTheEnd();
    void stepBoxCopiesWithCrLf();
    void stepBoxLinesAreCentred();
    void keyCodes_data();
    void keyCodes();
    void stepBoxKeyPressIsDispatchedThenHandled();
};

void QtToolkitTest::refsAreNeverReusedAndDeadRefsDoNothing()
{
    QtToolkit tk;
    const Ref first = tk.copyControl(tk.tileTemplate());
    // A caption other than the template's makes any mix-up of the two tiles visible later on.
    tk.setCaption(first, "42");
    // Destroyed before the second copy is made, which gives the toolkit every chance to hand out
    // the same ref again.
    tk.destroy(first);
    const Ref second = tk.copyControl(tk.tileTemplate());
    QVERIFY(!(first == second));
    QVERIFY(!tk.exists(first));
    QVERIFY(tk.exists(second));

    // Reads give empty values, writes change nothing.
    QCOMPARE(tk.caption(first), std::string());
    QCOMPARE(tk.tag(first), std::string());
    QCOMPARE(tk.geometry(first), Rect{});
    QCOMPARE(tk.stops(first), GradientStops{});
    QVERIFY(!tk.visible(first));
    QVERIFY(!tk.enabled(first));
    // Each kind of write goes through the dead ref, and a second destroy must be harmless too.
    tk.setCaption(first, "x");
    tk.setStops(first, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    tk.move(first, 1, 1);
    tk.raise(first);
    tk.destroy(first);
    // The surviving tile still shows the template's 99, so neither "42" nor "x" reached it by way
    // of the dead ref.
    QCOMPARE(tk.caption(second), std::string("99"));
    QVERIFY(!tk.exists(Ref{}));
    // Numbers that were not handed out count as dead, just like the null ref.
    QVERIFY(!tk.exists(Ref{999, 999}));
}

void QtToolkitTest::findControlsByTagInCreationOrder()
{
    QtToolkit tk;
    // Tags are text but are matched as numbers: " 4x" reads as 4, with the leading blank skipped
    // and the trailing letter ignored, the empty tag reads as 0 and "-2" stays negative.
    const char* tags[] = {"5", "3", " 4x", "", "100", "-2"};
    std::vector<Ref> made;
    for (const char* tag : tags) {
        made.push_back(tk.copyControl(tk.tileTemplate()));
        tk.setTag(made.back(), tag);
    }
    // Both bounds are included, and the result follows creation order, not value: the tags come
    // back as 5, 3, 4.
    QCOMPARE(tk.findControls(tk.mainWindow(), 3, 5), (std::vector<Ref>{made[0], made[1], made[2]}));
    QCOMPARE(tk.findControls(tk.mainWindow(), 100, 100), std::vector<Ref>{made[4]});
    // The template and the step box carry empty tags: they read 0.
    QCOMPARE(tk.findControls(tk.mainWindow(), 0, 0),
             (std::vector<Ref>{tk.stepBox(), tk.tileTemplate(), made[3]}));
    tk.destroy(made[1]);
    // Destroying a control takes it out of the search at once and leaves the order of the others
    // alone.
    QCOMPARE(tk.findControls(tk.mainWindow(), 3, 5), (std::vector<Ref>{made[0], made[2]}));
    // A null parent finds nothing, though the range 0 to 100 would match five of the remaining
    // tiles and controls by tag.
    QCOMPARE(tk.findControls(Ref{}, 0, 100), std::vector<Ref>{});
}

void QtToolkitTest::copyKeepsTheTemplatesState()
{
    QtToolkit tk;
    // Set at run time, so the 7 on the copy shows that the template's present state is copied and
    // not just its designed defaults.
    tk.setTag(tk.tileTemplate(), "7");
    const Ref copy = tk.copyControl(tk.tileTemplate());
    QCOMPARE(copy.window, tk.mainWindow().window);
    QCOMPARE(tk.caption(copy), std::string("99"));
    QCOMPARE(tk.tag(copy), std::string("7"));
    QCOMPARE(tk.geometry(copy), (Rect{200, 120, 50, 50}));
    // A copy starts hidden but enabled: whoever makes one has to show it.
    QVERIFY(!tk.visible(copy));
    QVERIFY(tk.enabled(copy));
    QCOMPARE(tk.border(copy), BorderStyle::ThinSunken);
    QCOMPARE(tk.stops(copy), (GradientStops{{255, 255, 0}, {255, 255, 255}, {255, 255, 0}}));
    QCOMPARE(tk.widget(copy)->parentWidget(), tk.mainWindowWidget());
    QCOMPARE(tk.copyControl(tk.stepBox()), Ref{});  // only tiles are copied
}

void QtToolkitTest::eventSourceNestsAndIsRestored()
{
    QtToolkit tk;
    Recorder recorder(tk);
    const Ref outer = tk.copyControl(tk.tileTemplate());
    const Ref inner = tk.copyControl(tk.tileTemplate());
    bool nested = false;
    recorder.onTileLeft = [&](Ref tile) {
        if (tile == outer && !nested) {
            nested = true;
            // The click is delivered synchronously, so the inner dispatch starts and ends before
            // the outer handler goes on. The point (25, 25) is the middle of a 50 by 50 tile.
            QTest::mouseClick(tk.widget(inner), Qt::LeftButton, {}, QPoint(25, 25));
        }
    };
    // Outside any dispatch the source is the null ref, both before the first event and after the
    // last.
    QCOMPARE(tk.eventSource(), Ref{});
    QTest::mouseClick(tk.widget(outer), Qt::LeftButton, {}, QPoint(25, 25));

    QCOMPARE(recorder.seen.size(), std::size_t(2));
    QCOMPARE(recorder.seen[0].source, outer);
    QCOMPARE(recorder.seen[1].source, inner);
    // The inner handler returned first; then the outer source was back.
    QCOMPARE(recorder.afterHandler, (std::vector<Ref>{inner, outer}));
    QCOMPARE(tk.eventSource(), Ref{});
}

void QtToolkitTest::tileDestroyedInsideItsOwnHandlerGoesLater()
{
    QtToolkit tk;
    Recorder recorder(tk);
    const Ref clicked = tk.copyControl(tk.tileTemplate());
    const Ref other = tk.copyControl(tk.tileTemplate());
    // A QPointer turns null when its widget is deleted, which tells a widget that is merely hidden
    // from one that is gone.
    QPointer<QWidget> clickedWidget = tk.widget(clicked);
    QPointer<QWidget> otherWidget = tk.widget(other);
    // Copies start hidden, so without this the check for being hidden inside the handler would
    // pass even if destroy did nothing.
    tk.setVisible(clicked, true);
    bool hiddenInside = false;
    bool aliveInside = false;
    recorder.onTileLeft = [&](Ref tile) {
        // The ref dies at once, but the widget can only be hidden here: its own mouse event code
        // is still on the call stack and would return into freed memory.
        tk.destroy(tile);
        tk.destroy(other);
        hiddenInside = clickedWidget && clickedWidget->isHidden();
        aliveInside = !clickedWidget.isNull();
        // Waiting inside the handler does not pull the widget away either.
        tk.processEvents();
        aliveInside = aliveInside && !clickedWidget.isNull();
    };
    QTest::mouseClick(tk.widget(clicked), Qt::LeftButton, {}, QPoint(25, 25));

    QVERIFY(hiddenInside);
    QVERIFY(aliveInside);
    QVERIFY(otherWidget.isNull());  // no handler of its own ran: gone at once
    QVERIFY(!tk.exists(clicked));
    // No event loop runs in the test body, so the pending deletion has to be delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(clickedWidget.isNull());
}

void QtToolkitTest::mainWindowResizeSetsTheOuterSize()
{
    QtToolkit tk;
    // The form's place and size, before the window system adds any frame.
    QCOMPARE(tk.geometry(tk.mainWindow()), (Rect{50, 50, 627, 424}));
    tk.setVisible(tk.mainWindow(), true);
    QVERIFY(QTest::qWaitForWindowExposed(tk.mainWindowWidget()));
    const Rect outer = tk.geometry(tk.mainWindow());
    const Size client = tk.clientSize(tk.mainWindow());
    // The frame is measured, not assumed, because it differs between window systems and may be
    // zero.
    const int frameWidth = outer.width - client.width;
    const int frameHeight = outer.height - client.height;
    QCOMPARE(client, (Size{tk.mainWindowWidget()->width(), tk.mainWindowWidget()->height()}));

    // Resizing the main window takes the outer size. With a frame 10 pixels wide in total, asking
    // for 610 leaves a client width of 600.
    tk.resize(tk.mainWindow(), 600 + frameWidth, 400 + frameHeight);
    QCOMPARE(tk.clientSize(tk.mainWindow()), (Size{600, 400}));
    // Equal minimum and maximum sizes fix the window, so the player cannot drag it to another
    // size.
    QCOMPARE(tk.mainWindowWidget()->minimumSize(), QSize(600, 400));
    QCOMPARE(tk.mainWindowWidget()->maximumSize(), QSize(600, 400));
    tk.move(tk.mainWindow(), 120, 80);
    // Retried because a window system may carry out a move some time after the request.
    QTRY_COMPARE(tk.geometry(tk.mainWindow()), (Rect{120, 80, 600 + frameWidth, 400 + frameHeight}));
}

void QtToolkitTest::alwaysOnTopKeepsPlaceAndVisibility()
{
    QtToolkit tk;
    const Ref main = tk.mainWindow();
    tk.setVisible(main, true);
    QVERIFY(QTest::qWaitForWindowExposed(tk.mainWindowWidget()));
    // Away from the form's own place at (50, 50), so a window that fell back to its starting place
    // would be noticed.
    tk.move(main, 140, 90);
    QTRY_COMPARE(tk.geometry(main).left, 140);
    // Taken only once the move has arrived; an earlier reading could be the old place and make the
    // later comparisons meaningless.
    const Rect before = tk.geometry(main);

    // Qt hides a window whose flags are changed through setWindowFlags, and it may come back
    // elsewhere. Visibility and place are therefore checked after switching on and again after
    // switching off.
    tk.setAlwaysOnTop(main, true);
    QVERIFY(tk.alwaysOnTop(main));
    QVERIFY(tk.visible(main));
    QTRY_COMPARE(tk.geometry(main), before);

    tk.setAlwaysOnTop(main, false);
    QVERIFY(!tk.alwaysOnTop(main));
    QVERIFY(tk.visible(main));
    QTRY_COMPARE(tk.geometry(main), before);

    // A hidden window stays hidden.
    tk.setVisible(main, false);
    tk.setAlwaysOnTop(main, true);
    QVERIFY(tk.alwaysOnTop(main));
    QVERIFY(!tk.visible(main));
}

void QtToolkitTest::controlWindowForm()
{
    QtToolkit tk;
    // The namespace is spelled out because inside this class the bare name would find the test
    // slot called controlWindowForm.
    const Ref window = tk.createWindow(kalvenor::controlWindowForm());
    QVERIFY(tk.exists(window));
    QVERIFY(!tk.visible(window));
    QWidget* w = tk.widget(window);
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), tk.mainWindowWidget());  // owned by MainWindow
    QCOMPARE(w->windowType(), Qt::Tool);
    QVERIFY(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Fixed size, as for the main window.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(tk.caption(window), std::string());

    // The expected row of buttons: each starts 8 pixels after the one before, as 8 + 96 + 8 = 112
    // and 112 + 96 + 8 = 216. The last ends at 328, so the client area must be at least that wide.
    const struct {
        ButtonId which;
        const char* caption;
        Rect rect;
    } buttons[] = {
        {ButtonId::Stop, "终止演示", {8, 8, 96, 24}},
        {ButtonId::PauseContinue, "暂停演示", {112, 8, 96, 24}},
        {ButtonId::ExitProgram, "退出程序", {216, 8, 112, 24}},
    };
    // Collects the control numbers; three distinct ones show that the buttons do not share a ref.
    std::set<std::uint32_t> ids;
    for (const auto& b : buttons) {
        const Ref ref = tk.windowButton(window, b.which);
        QCOMPARE(ref.window, window.window);
        ids.insert(ref.control);
        QCOMPARE(tk.caption(ref), std::string(b.caption));
        QCOMPARE(tk.geometry(ref), b.rect);
        // Every button stands inside the client area.
        QVERIFY(b.rect.left + b.rect.width <= w->width());
        QVERIFY(b.rect.top + b.rect.height <= w->height());
    }
    QCOMPARE(ids.size(), std::size_t(3));

    const Ref pause = tk.windowButton(window, ButtonId::PauseContinue);
    tk.setCaption(pause, "继续演示");
    QCOMPARE(qobject_cast<QPushButton*>(tk.widget(pause))->text(), QStringLiteral("继续演示"));

    tk.destroy(window);
    QVERIFY(!tk.exists(window));
    // A button's ref dies with its window, and asking the dead window for a button gives the null
    // ref.
    QVERIFY(!tk.exists(pause));
    QCOMPARE(tk.windowButton(window, ButtonId::Stop), Ref{});
}

void QtToolkitTest::controlWindowRefusesToClose()
{
    QtToolkit tk;
    const Ref window = tk.createWindow(kalvenor::controlWindowForm());
    tk.setVisible(window, true);
    QWidget* w = tk.widget(window);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // QWidget::close() returns false when the close event is refused. Escape must have no effect
    // either, and neither attempt may count as a request to quit.
    QVERIFY(!w->close());
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(tk.visible(window));
    QVERIFY(tk.exists(window));
    QVERIFY(!tk.quitRequested());
}

void QtToolkitTest::controlWindowButtonsDispatch()
{
    QtToolkit tk;
    Recorder recorder(tk);
    const Ref window = tk.createWindow(kalvenor::controlWindowForm());
    tk.setVisible(window, true);
    // The exit button destroys MainWindow (and so its own window) from
    // inside its click.
    recorder.onButton = [&](ButtonId which) {
        if (which == ButtonId::ExitProgram)
            tk.destroy(tk.mainWindow());
    };
    // Watches the widget itself, which outlives its ref for a while after the exit click.
    QPointer<QWidget> windowWidget = tk.widget(window);
    std::vector<Ref> buttons;
    // The refs are fetched before the clicks, since windowButton gives a null ref once the window
    // is destroyed. The exit button comes last because its click takes the window away.
    for (ButtonId which : {ButtonId::Stop, ButtonId::PauseContinue, ButtonId::ExitProgram})
        buttons.push_back(tk.windowButton(window, which));
    for (Ref button : buttons)
        QTest::mouseClick(tk.widget(button), Qt::LeftButton);

    QCOMPARE(recorder.seen.size(), std::size_t(3));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(recorder.seen[std::size_t(i)].what, std::string("button"));
        // The loop index doubles as the expected value: the three ids are numbered 0, 1 and 2 in
        // this order.
        QCOMPARE(recorder.seen[std::size_t(i)].a, i);
        QCOMPARE(recorder.seen[std::size_t(i)].source, buttons[std::size_t(i)]);
    }
    QVERIFY(tk.quitRequested());
    QVERIFY(!tk.exists(window));
    // The clicked button belongs to this window, so the widget is hidden during the click and
    // deleted only with the deferred events below.
    QVERIFY(windowWidget && windowWidget->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(windowWidget.isNull());
}

void QtToolkitTest::messageBoxAnswers_data()
{
    // The button column is a plain int so that 0 can mean closing without a button. Closing then
    // gives the declining answer where the box has one: Cancel or No.
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<int>("button");  // a QMessageBox::StandardButton, or 0: closed by its title bar
    QTest::addColumn<MessageAnswer>("answer");
    using B = MessageButtons;
    using A = MessageAnswer;
    QTest::newRow("OK") << B::Ok << int(QMessageBox::Ok) << A::Ok;
    QTest::newRow("OK: closed") << B::Ok << 0 << A::Ok;  // its one button is also its escape
    QTest::newRow("OK/Cancel: OK") << B::OkCancel << int(QMessageBox::Ok) << A::Ok;
    QTest::newRow("OK/Cancel: Cancel") << B::OkCancel << int(QMessageBox::Cancel) << A::Cancel;
    QTest::newRow("OK/Cancel: closed") << B::OkCancel << 0 << A::Cancel;
    QTest::newRow("Yes/No: Yes") << B::YesNo << int(QMessageBox::Yes) << A::Yes;
    QTest::newRow("Yes/No: No") << B::YesNo << int(QMessageBox::No) << A::No;
    QTest::newRow("Yes/No: closed") << B::YesNo << 0 << A::No;
}

void QtToolkitTest::messageBoxAnswers()
{
    QFETCH(MessageButtons, buttons);
    QFETCH(int, button);
    QFETCH(MessageAnswer, answer);

    QtToolkit tk;
    tk.setVisible(tk.mainWindow(), true);
    // Starts false, so the check at the end also fails if the action did not run.
    bool mainUsable = false;
    BoxAction action([&](QMessageBox& box) {
        // The box must wait for its answer without blocking the main window, so no modal widget
        // may be active and the main window stays enabled.
        mainUsable = !QApplication::activeModalWidget() && tk.mainWindowWidget()->isEnabled();
        if (button)
            box.button(QMessageBox::StandardButton(button))->click();
        else
            box.close();
    });
    QCOMPARE(tk.messageBox("问题", buttons), answer);
    QVERIFY(mainUsable);
}

void QtToolkitTest::messageBoxShowsLineBreaks()
{
    QtToolkit tk;
    QString shown;
    // These start with values that differ from the expected ones, so a box that did not appear
    // cannot pass.
    QString title = QStringLiteral("unset");
    Qt::TextFormat format = Qt::RichText;
    BoxAction action([&](QMessageBox& box) {
        shown = box.text();
        title = box.windowTitle();
        format = box.textFormat();
        box.button(QMessageBox::Ok)->click();
    });
    // CR LF pairs must arrive as single LF breaks. The tag at the end stays literal only with
    // plain text format; QMessageBox otherwise guesses the format from the content.
    tk.messageBox("第一段\r\n\r\n第二段 <b>", MessageButtons::Ok);
    QCOMPARE(shown, QStringLiteral("第一段\n\n第二段 <b>"));
    QCOMPARE(title, QString());
    QCOMPARE(format, Qt::PlainText);
}

void QtToolkitTest::messageBoxEndsWhenTheMainWindowGoes()
{
    QtToolkit tk;
    // The main window goes while messageBox is still waiting. The call has to come back by itself
    // with the declining answer, as nobody presses a button.
    BoxAction action([&](QMessageBox&) { tk.destroy(tk.mainWindow()); });
    QCOMPARE(tk.messageBox("还在吗？", MessageButtons::YesNo), MessageAnswer::No);
    QVERIFY(tk.quitRequested());
    // With the main window already gone the call must return without waiting: the action's timer
    // has stopped, so a box opened now would hold the test forever.
    QCOMPARE(tk.messageBox("还在吗？", MessageButtons::OkCancel), MessageAnswer::Cancel);
    // A box may still be listed until its deletion is carried out, so only a visible one counts as
    // left behind.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QMessageBox*>(w) || !w->isVisible());
}

void QtToolkitTest::messageBoxFitsOnTheScreen_data()
{
    QTest::addColumn<QByteArray>("text");
    // The rows strain width, height and layout time in turn: lines without a blank to wrap at,
    // 3,000 separate rows, and 100,000 Chinese characters in one line.
    QTest::newRow("one line of 64 KiB") << QByteArray("第 1 步出错：1,") + QByteArray(64 * 1024, '9');
    QTest::newRow("one line of 4 MiB") << QByteArray(4 * 1024 * 1024, '7');
    QTest::newRow("3,000 short lines") << QByteArray("1,101\r\n").repeated(3000);
    QTest::newRow("a line of Chinese") << QByteArray("第一次启动").repeated(20000);
    QTest::newRow("900 digits, no blank") << QByteArray(900, '8');
}

// A box taller than the screen hides its buttons: it could not be answered.
// Whatever the text, the box and its Yes and No stand on the screen, and it
// opens without a long layout.
void QtToolkitTest::messageBoxFitsOnTheScreen()
{
    QFETCH(QByteArray, text);
    QtToolkit tk;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect boxRect;
    QRect yesRect;
    QRect noRect;
    QString shown;
    QElapsedTimer opening;
    qint64 openedAfterMs = -1;
    BoxAction action([&](QMessageBox& box) {
        // Read first, so the time covers opening and layout only and not the measuring below.
        openedAfterMs = opening.elapsed();
        boxRect = box.frameGeometry();
        // Button positions are relative to their parent widget, so they are mapped to global
        // coordinates before being compared with the screen.
        for (const auto& [button, rect] :
             {std::pair{QMessageBox::Yes, &yesRect}, std::pair{QMessageBox::No, &noRect}}) {
            QAbstractButton* b = box.button(button);
            *rect = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
        }
        shown = box.text();
        // Clicked last: it ends the wait, and the rectangles and text must be taken before that.
        box.button(QMessageBox::No)->click();
    });
    opening.start();
    QCOMPARE(tk.messageBox(text.toStdString(), MessageButtons::YesNo), MessageAnswer::No);

    QVERIFY2(
        boxRect.height() <= screen.height(),
        qPrintable(
            QStringLiteral("box %1 px tall on a screen of %2").arg(boxRect.height()).arg(screen.height())));
    QVERIFY(boxRect.width() <= screen.width());
    QVERIFY(screen.contains(yesRect));
    QVERIFY(screen.contains(noRect));
    QVERIFY2(openedAfterMs < 3000, qPrintable(QString::number(openedAfterMs)));
    // The text is cut, not lost: the box begins with it and says it goes on.
    QVERIFY(shown.size() > 20);
    // Rows may be broken where the line had no break: compare without breaks.
    const auto withoutBreaks = [](QString t) {
        return t.remove(QLatin1Char('\r'))
            .remove(QLatin1Char('\n'))
            .remove(QChar(0x200B))
            .remove(QStringLiteral("…"));
    };
    QVERIFY(withoutBreaks(QString::fromUtf8(text)).startsWith(withoutBreaks(shown)));
}

void QtToolkitTest::popupMenuFollowsTheTree()
{
    QtToolkit tk;
    // Both states are set before the menu is built, which asks for them through the two callbacks.
    tk.setMenuDisabled(MenuId::Settle, true);
    tk.setMenuChecked(MenuId::QuietMode, true);
    PopupMenu menu(
        kEntries,
        [&](MenuId id) { return tk.menuChecked(id); },
        [&](MenuId id) { return tk.menuDisabled(id); });

    const QList<QAction*> top = menu.actions();
    // Separators count as actions: New game is at 0, the first separator at 2, Solutions at 4 and
    // Cancel at 6.
    QCOMPARE(top.size(), 7);
    QCOMPARE(top[0]->text(), QStringLiteral("新游戏"));
    QVERIFY(top[2]->isSeparator());
    QVERIFY(!menu.action(MenuId::Settle)->isEnabled());
    QVERIFY(menu.action(MenuId::NewGame)->isEnabled());
    QVERIFY(menu.action(MenuId::QuietMode)->isChecked());
    QVERIFY(!menu.action(MenuId::NewGame)->isChecked());

    QMenu* solutions = menu.action(MenuId::Solutions)->menu();
    QVERIFY(solutions);
    // The submenu hangs on the very action that stands in the top menu, not on a second one with
    // the same text.
    QCOMPARE(top[4], menu.action(MenuId::Solutions));
    const QList<QAction*> inner = solutions->actions();
    QCOMPARE(inner.size(), 3);
    QCOMPARE(inner[0]->text(), QStringLiteral("1、第一种"));
    QVERIFY(inner[1]->isSeparator());
    QCOMPARE(inner[2], menu.action(MenuId::MyStepsHelp));
    QCOMPARE(top[6]->text(), QStringLiteral("取消此菜单"));
}

void QtToolkitTest::popupMenuPick_data()
{
    // A disabled item and a dismissed menu both have to give None, so a caller cannot tell them
    // apart.
    QTest::addColumn<MenuId>("item");  // None: dismissed
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<MenuId>("picked");
    QTest::newRow("left button") << MenuId::NewGame << Qt::LeftButton << MenuId::NewGame;
    QTest::newRow("right button") << MenuId::CancelMenu << Qt::RightButton << MenuId::CancelMenu;
    QTest::newRow("disabled item") << MenuId::Settle << Qt::LeftButton << MenuId::None;
    QTest::newRow("dismissed") << MenuId::None << Qt::LeftButton << MenuId::None;
}

void QtToolkitTest::popupMenuPick()
{
    QFETCH(MenuId, item);
    QFETCH(Qt::MouseButton, button);
    QFETCH(MenuId, picked);

    QtToolkit tk;
    tk.setMenuDisabled(MenuId::Settle, true);
    QPoint openedAt;
    QTimer poll;
    poll.setInterval(kPollMs);
    // Ticks come from the event loop inside popupMenu. The timer keeps running, so ticks before
    // the menu opens or after it closes find no popup and return.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* menu = qobject_cast<PopupMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        openedAt = menu->pos();
        if (item == MenuId::None) {
            menu->close();
            return;
        }
        // The item's rectangle is in the menu's own coordinates, which is also what mouseClick
        // expects for its position.
        QTest::mouseClick(menu, button, {}, centreOf(menu->actionGeometry(menu->action(item))));
        if (menu->isVisible())
            menu->close();  // a disabled item keeps it open
    });
    poll.start();
    QCOMPARE(tk.popupMenu(kEntries, {30, 40}), picked);
    // The place asked for is where the menu opens, and since openedAt starts at (0, 0) this also
    // proves the timer found the menu.
    QCOMPARE(openedAt, QPoint(30, 40));
}

void QtToolkitTest::trayOnlyWithANotificationArea()
{
    QtToolkit tk;
    tk.setTrayIcon("Kalvenor - 智力游戏");
    // Waits for the delayed set-up. It counts as made even on a desktop without a notification
    // area, where trayPresent stays false.
    QTRY_VERIFY(tk.trayMade());
    QCOMPARE(tk.trayPresent(), QSystemTrayIcon::isSystemTrayAvailable());
    if (tk.trayPresent())
        QCOMPARE(tk.trayTip(), QStringLiteral("Kalvenor - 智力游戏"));
    tk.destroy(tk.mainWindow());
    // The icon goes together with the main window.
    QVERIFY(!tk.trayPresent());
}

// The icon's pictures and the desktop's notification services would hold
// back the board's first frame: the icon comes right after it.
void QtToolkitTest::trayIconWaitsForTheFirstFrame()
{
    QtToolkit tk;
    tk.setTrayIcon("Kalvenor - 智力游戏");
    QVERIFY(!tk.trayMade());
    // The tip can be read at once, although the icon it belongs to does not exist yet.
    QCOMPARE(tk.trayTip(), QStringLiteral("Kalvenor - 智力游戏"));
    QWidget* window = tk.widget(tk.mainWindow());
    // The window's own pictures are put off as well: no sizes before the first frame, some after
    // the tray set-up.
    QVERIFY(window->windowIcon().availableSizes().isEmpty());

    tk.setVisible(tk.mainWindow(), true);
    QTRY_VERIFY(tk.trayMade());
    QCOMPARE(tk.trayTip(), QStringLiteral("Kalvenor - 智力游戏"));
    QVERIFY(!window->windowIcon().availableSizes().isEmpty());
    // A later set-up replaces the tip of the one icon at once.
    tk.setTrayIcon("other");
    QCOMPARE(tk.trayTip(), QStringLiteral("other"));
}

// A window that never paints (started minimised) still gets its icon, from
// which the player brings it back.
void QtToolkitTest::trayIconComesEvenWithoutAFrame()
{
    QtToolkit tk;
    tk.setTrayIcon("Kalvenor - 智力游戏");
    QVERIFY(!tk.trayMade());
    // The main window is not shown here, so no paint can trigger the icon. The 5000 ms are the
    // longest this test waits, not the toolkit's own delay.
    QTRY_VERIFY_WITH_TIMEOUT(tk.trayMade(), 5000);
    QCOMPARE(tk.trayTip(), QStringLiteral("Kalvenor - 智力游戏"));
}

void QtToolkitTest::clockNeverZeroAndScaledForTests()
{
    QtToolkit tk;
    const std::int64_t start = tk.uptimeMs();
    QVERIFY(start > 0);
    // At this scale 200 ms of toolkit time last about 10 ms of real time. Changing the scale must
    // not set the clock back.
    tk.setTimeScale(0.05);
    QVERIFY(tk.uptimeMs() >= start);

    QElapsedTimer real;
    real.start();
    const std::int64_t before = tk.uptimeMs();
    tk.sleepMs(200);
    QVERIFY(tk.uptimeMs() - before >= 200);
    // The limit of 100 ms leaves ample room over the expected 10 for a slow timer, yet is half of
    // what an unscaled sleep would take.
    QVERIFY2(real.elapsed() < 100, "a scaled sleep takes a twentieth of the time");

    real.restart();
    // Zero and negative times return at once instead of waiting.
    tk.sleepMs(0);
    tk.sleepMs(-5);
    QVERIFY(real.elapsed() < 5);

    tk.setTimeScale(1.0);
    const std::int64_t unscaled = tk.uptimeMs();
    tk.sleepMs(20);
    QVERIFY(tk.uptimeMs() - unscaled >= 20);
}

void QtToolkitTest::reseedsNeverRepeatAndDrawsStayInRange()
{
    QtToolkit tk;
    // Four draws from more than a billion values each: two equal sequences by chance are
    // practically impossible, so equality would mean a repeated seed.
    auto draws = [&] {
        std::vector<int> values;
        for (int i = 0; i < 4; ++i)
            values.push_back(tk.randomInt(0, 1 << 30));
        return values;
    };
    tk.reseedRandom();
    const std::vector<int> first = draws();
    // A seed taken from a millisecond clock alone would give the same sequence again here.
    tk.reseedRandom();  // in the same millisecond, most likely
    QVERIFY(first != draws());

    bool sawLow = false;
    bool sawHigh = false;
    // Both bounds belong to the range. The chance that 5000 draws miss one given end of 256 values
    // is (255/256)^5000, about 3 in a billion, so a missing end means an off-by-one.
    for (int i = 0; i < 5000; ++i) {
        const int v = tk.randomInt(0, 255);
        QVERIFY(v >= 0 && v <= 255);
        sawLow = sawLow || v == 0;
        sawHigh = sawHigh || v == 255;
    }
    QVERIFY(sawLow && sawHigh);
    QCOMPARE(tk.randomInt(7, 7), 7);
}

void QtToolkitTest::clipboardLineEndsBecomeCrLf_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("read");
    // A bare LF gains a CR, while an existing CR LF stays as it is and must not grow a second CR.
    // The row with LF first covers a break that has no character before it.
    QTest::newRow("bare LF") << QStringLiteral("01,91\n91,11\n") << QStringLiteral("01,91\r\n91,11\r\n");
    QTest::newRow("CR LF kept") << QStringLiteral("01,91\r\n91,11") << QStringLiteral("01,91\r\n91,11");
    QTest::newRow("LF first") << QStringLiteral("\n1,2") << QStringLiteral("\r\n1,2");
    QTest::newRow("Chinese") << QStringLiteral("第一步\n") << QStringLiteral("第一步\r\n");
    QTest::newRow("empty") << QString() << QString();
}

void QtToolkitTest::clipboardLineEndsBecomeCrLf()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, read);
    QtToolkit tk;
    QGuiApplication::clipboard()->setText(clipboard);
    // The toolkit hands out GBK bytes, so the expected text goes through the same encoding before
    // the comparison.
    QCOMPARE(tk.clipboardGbk(), utf8ToGbk(read.toStdString()));
}

void QtToolkitTest::stepBoxBuildsItsEditorOnceShown()
{
    QtToolkit tk;
    auto* box = qobject_cast<StepBox*>(tk.widget(tk.stepBox()));
    // Set and then appended while no editor exists: the box has to hold both pieces and hand them
    // over later in this order.
    tk.setStepText("01,91\r\n");
    tk.appendStepText("91,11\r\n");
    // Looks for the editor without asking the box for it, because other tests get one from
    // editor() on a box that was not shown.
    QVERIFY(!box->findChild<QPlainTextEdit*>());
    tk.setVisible(tk.mainWindow(), true);
    QVERIFY(QTest::qWaitForWindowExposed(tk.mainWindowWidget()));
    QTRY_VERIFY(box->findChild<QPlainTextEdit*>());
    // The editor holds bare LF breaks, while stepText gives back the CR LF text it was fed.
    QCOMPARE(box->editor()->toPlainText(), QStringLiteral("01,91\n91,11\n"));
    QCOMPARE(tk.stepText(), std::string("01,91\r\n91,11\r\n"));
    // It fills the box wherever the game moves and stretches it.
    tk.move(tk.stepBox(), 500, 0);
    tk.resize(tk.stepBox(), 64, 500);
    QCOMPARE(box->editor()->geometry(), QRect(0, 0, 64, 500));
    // Focus given to the box has to end up in the editor inside it.
    box->setFocus();
    QTRY_VERIFY(box->editor()->hasFocus());
}

void QtToolkitTest::stepBoxKeepsItsTextAndScrollsToTheEnd()
{
    QtToolkit tk;
    tk.setVisible(tk.mainWindow(), true);
    QVERIFY(QTest::qWaitForWindowExposed(tk.mainWindowWidget()));
    std::string expected;
    for (int i = 1; i <= 60; ++i) {
        // The lines run from "1,99" to "60,40", far more than the box's height of 360 pixels can
        // show.
        const std::string line = std::to_string(i) + "," + std::to_string(100 - i) + "\r\n";
        tk.appendStepText(line);
        expected += line;
    }
    QCOMPARE(tk.stepText(), expected);
    QPlainTextEdit* box = qobject_cast<StepBox*>(tk.widget(tk.stepBox()))->editor();
    // Guards the next check: without anything to scroll, value and maximum would both be 0 and
    // prove nothing.
    QVERIFY(box->verticalScrollBar()->maximum() > 0);
    QCOMPARE(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
    QCOMPARE(box->toPlainText().count(QLatin1Char('\r')), 0);
    QCOMPARE(box->toPlainText().count(QLatin1Char('\n')), 60);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->geometry(), QRect(0, 0, 64, 360));
    QCOMPARE(box->frameWidth(), 2);

    // An empty text must clear both the kept text and the editor's.
    tk.setStepText("");
    QCOMPARE(tk.stepText(), std::string());
    QCOMPARE(box->toPlainText(), QString());
}

void QtToolkitTest::stepBoxCopiesWithCrLf()
{
    QtToolkit tk;
    tk.setStepText("01,91\r\n91,11\r\n");
    QPlainTextEdit* box = qobject_cast<StepBox*>(tk.widget(tk.stepBox()))->editor();
    box->selectAll();
    // Qt's own plain text uses LF, so the CR LF expected on the clipboard shows that the box
    // restores the line ends while copying.
    box->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("01,91\r\n91,11\r\n"));
}

void QtToolkitTest::stepBoxLinesAreCentred()
{
    QtToolkit tk;
    QPlainTextEdit* box = qobject_cast<StepBox*>(tk.widget(tk.stepBox()))->editor();
    tk.setStepText("1,2\r\n");
    tk.appendStepText("100,99\r\n");
    QVERIFY(box->document()->defaultTextOption().alignment().testFlag(Qt::AlignHCenter));
    // Two lines that each end in a break make three blocks, the last of them empty.
    QCOMPARE(box->document()->blockCount(), 3);
}

void QtToolkitTest::keyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The state is a sum: 1 for Ctrl, 2 for Shift, 4 for Alt, so Ctrl+Alt gives 5 and the keypad
    // flag adds nothing. Only B with a state of exactly 1 is the combination the game listens for.
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("ctrlB");
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    QTest::newRow("Ctrl+B") << int(Qt::Key_B) << ctrl << 1 << true;
    QTest::newRow("Ctrl+B, keypad") << int(Qt::Key_B) << (Qt::ControlModifier | Qt::KeypadModifier) << 1
                                    << true;
    QTest::newRow("Ctrl+Shift+B") << int(Qt::Key_B) << (Qt::ControlModifier | Qt::ShiftModifier) << 3
                                  << false;
    QTest::newRow("Ctrl+Alt+B") << int(Qt::Key_B) << (Qt::ControlModifier | Qt::AltModifier) << 5 << false;
    QTest::newRow("B") << int(Qt::Key_B) << none << 0 << false;
    QTest::newRow("Shift+B") << int(Qt::Key_B) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2 << false;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << 1 << false;
    // A modifier key does not count itself: Ctrl pressed alone gives 0, and Shift pressed while
    // Ctrl is held gives 1 and not 3.
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << ctrl << 0 << false;
    QTest::newRow("Shift with Ctrl held")
        << int(Qt::Key_Shift) << (Qt::ControlModifier | Qt::ShiftModifier) << 1 << false;
    QTest::newRow("Alt alone") << int(Qt::Key_Alt) << Qt::KeyboardModifiers(Qt::AltModifier) << 0 << false;
    QTest::newRow("Ctrl+2") << int(Qt::Key_2) << ctrl << 1 << false;
    QTest::newRow("Ctrl+F5") << int(Qt::Key_F5) << ctrl << 1 << false;
}

void QtToolkitTest::keyCodes()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, state);
    QFETCH(bool, ctrlB);
    QCOMPARE(modifierState(key, modifiers), state);
    // A key the game does not listen for gives an empty optional, not some neutral combination.
    QCOMPARE(keyCombinationOf(key, modifiers), ctrlB ? std::optional(KeyCombination::CtrlB) : std::nullopt);
}

void QtToolkitTest::stepBoxKeyPressIsDispatchedThenHandled()
{
    QtToolkit tk;
    Recorder recorder(tk);
    tk.setStepText("01,91\r\n");
    QPlainTextEdit* box = qobject_cast<StepBox*>(tk.widget(tk.stepBox()))->editor();
    // Cleared so that text left by an earlier test cannot pass for a successful copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);  // the box selects all...
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);  // ...and copies: the keys reach it

    // Only Ctrl+B reaches the game.
    QCOMPARE(recorder.seen.size(), std::size_t(1));
    QCOMPARE(recorder.seen[0].what, std::string("key"));
    // The keys go to the inner editor, but the event reports the step box's ref, the only one the
    // game knows.
    QCOMPARE(recorder.seen[0].source, tk.stepBox());
    QCOMPARE(recorder.seen[0].a, static_cast<int>(KeyCombination::CtrlB));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("01,91\r\n"));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(QtToolkitTest)
#include "qt_toolkit_test.moc"
