/*
 * Carries out the game's requests on Qt widgets and turns Qt signals back into calls on its
 * ToolkitEvents. A request finds its widget by looking the Ref up in entries_, and a widget that
 * is gone gives a default answer or no action. Signals travel the other way through dispatch,
 * which tells the game which Ref caused them. Destroying the main window sets quit_, and the rest
 * of the code leans on that flag: events no longer reach the game, new windows, menus and tray
 * icons are refused, and open dialogs are ended so that their nested waits can unwind.
 */
#include "platform/qt/qt_toolkit.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "platform/leading_integer.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/services/address_opener.h"
#include "platform/qt/services/clipboard_text.h"
#include "platform/qt/startup/chinese_translations.h"
#include "platform/qt/startup/heap_trim.h"
#include "platform/qt/widgets/form_window.h"
#include "platform/qt/widgets/main_window_widget.h"
#include "platform/qt/widgets/message_box.h"
#include "platform/qt/widgets/popup_menu.h"
#include "platform/qt/widgets/step_box.h"
#include "platform/qt/widgets/tile_widget.h"
#include "platform/qt/widgets/tray.h"
#include "platform/qt/x11/window_frame.h"
#include "platform/qt/x11/window_stacking.h"
#include "platform/text_codec.h"

namespace kalvenor {

namespace {

// The notification-area icon comes with the board's first frame, or this
// long after the game asked for it when no frame comes (a window started
// minimised).
constexpr int kLatestTrayMs = 1000;

Rect toRect(const QRect& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

QtToolkit::QtToolkit(std::string iniFile)
    : settings_(std::move(iniFile)), mainWidget_(std::make_unique<MainWindowWidget>())
{
    // The program ends when MainWindow is destroyed, not when its last
    // visible window closes (it may be hidden in the notification area).
    QGuiApplication::setQuitOnLastWindowClosed(false);
    installChineseTranslations();
    // Must run before reseedRandom, which seeds from uptimeMs: a QElapsedTimer that was never
    // started has no defined elapsed time.
    clock_.start();
    reseedRandom();

    // The window is registered first because the step box and the template are filed under
    // main_.window.
    main_ = addWindow(mainWidget_.get());
    auto* box = new StepBox(mainWidget_.get());
    stepBox_ = addControl(main_.window, box);
    QObject::connect(box, &StepBox::keyDown, box, [this, box](KeyCombination keys) {
        dispatch(box, stepBox_, [keys](ToolkitEvents& e) { e.stepBoxKeyDown(keys); });
    });
    auto* templ = new TileWidget(mainWidget_.get());
    templ->hide();
    template_ = addControl(main_.window, templ);
    connectTile(templ, template_);
    connectMainWindow();
}

QtToolkit::~QtToolkit()
{
    // Both pointers are QPointers, so an icon that was already deleted reads as null here and
    // deleting it again does nothing.
    delete tray_.data();
    delete retiredTray_.data();
    // Reset by hand because entries_ and dispatcher_ are declared after mainWidget_ and would
    // otherwise be destroyed before it, while signals of the dying widgets could still reach them.
    mainWidget_.reset();
}

// ---- Refs and their widgets -----------------------------------------------------

Ref QtToolkit::addWindow(QWidget* window)
{
    // The table holds a QPointer, not ownership: a widget deleted by Qt turns null in its entry by
    // itself.
    return entries_.addWindow(Entry{window, {}});
}

Ref QtToolkit::addControl(std::uint32_t window, QWidget* control, std::string tag)
{
    return entries_.addControl(window, Entry{control, std::move(tag)});
}

QWidget* QtToolkit::widget(Ref ref) const
{
    // Null has two causes: the Ref was erased from the table, or its entry is still there but the
    // widget has been deleted. Callers treat both as gone.
    const Entry* entry = entries_.find(ref);
    return entry ? entry->widget.data() : nullptr;
}

TileWidget* QtToolkit::tileOf(Ref ref) const
{
    // The cast also gives null for a live widget that is no tile, so tile properties asked through
    // a window's Ref fall back to their defaults.
    return qobject_cast<TileWidget*>(widget(ref));
}

StepBox* QtToolkit::stepBoxWidget() const
{
    return qobject_cast<StepBox*>(widget(stepBox_));
}

bool QtToolkit::exists(Ref ref) const
{
    return widget(ref) != nullptr;
}

// ---- Event dispatch -----------------------------------------------------------------

template <typename Handler>
void QtToolkit::dispatch(QObject* from, Ref source, Handler handler)
{
    dispatcher_.deliver(quit_ ? nullptr : events(), from, source, handler);
}

Ref QtToolkit::eventSource() const
{
    return dispatcher_.eventSource();
}

// The tile is the context object of its connections, so they end with it, and the lambdas can hold
// the raw pointer. The Ref is captured by value and stays the same for the tile's whole life.
void QtToolkit::connectTile(TileWidget* tile, Ref ref)
{
    QObject::connect(tile, &TileWidget::leftReleased, tile, [this, tile, ref] {
        dispatch(tile, ref, [ref](ToolkitEvents& e) { e.tileLeftReleased(ref); });
    });
    QObject::connect(tile, &TileWidget::rightReleased, tile, [this, tile, ref] {
        dispatch(tile, ref, [ref](ToolkitEvents& e) { e.tileRightReleased(ref); });
    });
    QObject::connect(tile, &TileWidget::mouseMoved, tile, [this, tile, ref] {
        dispatch(tile, ref, [ref](ToolkitEvents& e) { e.tileMouseMoved(ref); });
    });
}

void QtToolkit::connectMainWindow()
{
    MainWindowWidget* window = mainWidget_.get();
    QObject::connect(window, &MainWindowWidget::rightReleasedOnSurface, window, [this, window] {
        dispatch(window, main_, [](ToolkitEvents& e) { e.windowRightReleased(); });
    });
    // Closing does not go through dispatch: the toolkit acts on it itself, without calling a game
    // handler. This runs inside the window's own signal, which is why destroyMainWindow only hides
    // the window object.
    QObject::connect(window, &MainWindowWidget::closeRequested, window, [this] { destroy(main_); });
    QObject::connect(window, &MainWindowWidget::firstFrameShown, window, [this] {
        showDelayedTray();
        // What the start freed goes back to the system.
        returnFreeHeapMemory();
    });
}

// ---- Creating and destroying --------------------------------------------------------

Ref QtToolkit::copyControl(Ref templ)
{
    TileWidget* source = tileOf(templ);
    if (!source)
        return {};
    TileWidget* copy = source->copyTo(source->parentWidget());
    // The copy gets a new Ref in the template's window and starts with the template's tag. The tag
    // parameter is taken by value, so the string is copied before the new entry goes into the
    // table. The lookup can't fail here because tileOf has just found the entry.
    const Ref ref = addControl(templ.window, copy, entries_.find(templ)->tag);
    connectTile(copy, ref);
    return ref;
}

void QtToolkit::destroy(Ref ref)
{
    // Makes a second destroy of the same Ref harmless, the main window's included, so the shutdown
    // steps run once.
    if (!exists(ref))
        return;
    if (!isWindow(ref))
        destroyControl(ref);
    else if (ref == main_)
        destroyMainWindow();
    else
        destroySecondWindow(ref.window);
}

void QtToolkit::destroyControl(Ref ref)
{
    const Entry* entry = entries_.find(ref);
    if (!entry)
        return;
    // Read before erase, which ends the entry the pointer is stored in.
    QWidget* control = entry->widget.data();
    entries_.erase(ref);
    dispatcher_.dispose(control);
}

void QtToolkit::destroySecondWindow(std::uint32_t window)
{
    // Looked up first, since the Ref finds nothing once the window is erased. The table and
    // windowButtons_ forget the window before its widget is disposed of, so a handler still
    // running finds neither the window nor its buttons.
    QWidget* windowWidget = widget(Ref{window, 0});
    entries_.eraseWindow(window);
    windowButtons_.erase(window);
    dispatcher_.dispose(windowWidget);
}

void QtToolkit::destroyMainWindow()
{
    // Set before anything is torn down, so that signals sent by the widgets as they go are no
    // longer delivered to the game, and a messageBox or popupMenu call that returns during the
    // shutdown sees it.
    quit_ = true;
    mainWidget_->hide();

    // Windows and controls are collected into lists first, because each destroy call below changes
    // the table they come from.
    std::vector<std::uint32_t> secondWindows = entries_.windows();
    std::erase(secondWindows, main_.window);
    const std::vector<Ref> controls = entries_.controlsWhere(main_.window, [](const Entry&) { return true; });
    for (std::uint32_t window : secondWindows)
        destroySecondWindow(window);
    for (Ref control : controls)
        destroyControl(control);
    // The window object itself stays (hidden) until the toolkit goes: its
    // own handlers may still be unwinding.
    entries_.erase(main_);

    removeTray();
    closeOpenDialogs();
    // Ends the application's event loop. Code that waits by pumping events in slices learns of the
    // end from quit_ instead, through waitSlice or quitRequested.
    QCoreApplication::quit();
}

void QtToolkit::closeOpenDialogs()
{
    // The loop walks a copy, so a change to openDialogs_ while a dialog closes can't invalidate
    // it. The QPointers in the copy still turn null if closing one dialog deletes another.
    const std::vector<QPointer<QWidget>> open = openDialogs_;
    for (const QPointer<QWidget>& dialog : open) {
        if (!dialog)
            continue;
        // done ends a dialog's wait without a button having been pressed; any other waiting widget
        // is closed.
        if (auto* box = qobject_cast<QDialog*>(dialog.data()))
            box->done(QDialog::Rejected);
        else
            dialog->close();
    }
}

void QtToolkit::removeTray()
{
    // Deleting the icon removes it. Not while its own click handler runs
    // (the popup's "退出" opened from the icon): even hiding it would delete
    // the widget that is delivering that click. The event loop ends anyway;
    // the toolkit's end deletes it if nothing came round before.
    retiredTray_ = tray_;
    // From here trayPresent answers false, though the icon object may live on in retiredTray_.
    tray_ = nullptr;
    dispatcher_.dispose(retiredTray_.data());
}

std::vector<Ref> QtToolkit::findControls(Ref window, int lo, int hi) const
{
    // Only a live window has controls; a control's ref or a dead one finds none.
    if (!isWindow(window) || !exists(window))
        return {};
    // Both bounds are inclusive: with lo 1 and hi 5, a tag whose leading integer is 5 matches and
    // one with 6 does not. Entries whose widget has been deleted are passed over.
    return entries_.controlsWhere(window.window, [lo, hi](const Entry& entry) {
        const int value = leadingInteger(entry.tag);
        return entry.widget && value >= lo && value <= hi;
    });
}

// ---- Properties ---------------------------------------------------------------------

std::string QtToolkit::caption(Ref ref) const
{
    QWidget* w = widget(ref);
    if (!w)
        return {};
    // The first type that fits decides what the caption is. Anything that is no tile, step box or
    // button falls through to its window title, and setCaption must test the same types so that
    // what is written can be read back.
    if (auto* tile = qobject_cast<TileWidget*>(w))
        return toStdString(tile->caption());
    if (auto* box = qobject_cast<StepBox*>(w))
        return box->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return toStdString(button->text());
    return toStdString(w->windowTitle());
}

void QtToolkit::setCaption(Ref ref, std::string_view text)
{
    QWidget* w = widget(ref);
    if (!w)
        return;
    if (auto* tile = qobject_cast<TileWidget*>(w))
        tile->setCaption(toQString(text));
    else if (auto* box = qobject_cast<StepBox*>(w))
        box->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(toQString(text));
    else
        w->setWindowTitle(toQString(text));
}

std::string QtToolkit::tag(Ref ref) const
{
    // exists is stricter than a table lookup: an entry whose widget was deleted still has its tag,
    // but must read as gone. Once it passes, find can't return null.
    if (!exists(ref))
        return {};
    return entries_.find(ref)->tag;
}

void QtToolkit::setTag(Ref ref, std::string_view text)
{
    if (exists(ref))
        entries_.find(ref)->tag.assign(text);
}

Rect QtToolkit::geometry(Ref ref) const
{
    QWidget* w = widget(ref);
    if (!w)
        return {};
    // A window is measured with its frame in screen coordinates, a control relative to its parent.
    // move and resize make the same split, so a value read here can be handed back to them.
    return toRect(isWindow(ref) ? outerGeometry(w) : w->geometry());
}

void QtToolkit::move(Ref ref, int left, int top)
{
    QWidget* w = widget(ref);
    if (!w)
        return;
    // A window's position is that of its frame.
    if (isWindow(ref))
        moveOuter(w, QPoint(left, top));
    else
        w->move(left, top);
}

void QtToolkit::resize(Ref ref, int width, int height)
{
    QWidget* w = widget(ref);
    if (!w)
        return;
    if (isWindow(ref))
        resizeOuter(w, QSize(width, height));
    else
        w->resize(width, height);
}

Size QtToolkit::clientSize(Ref window) const
{
    QWidget* w = widget(window);
    // Qt's width and height leave out the window frame, so for a framed window this is smaller
    // than the size geometry gives.
    return w ? Size{w->width(), w->height()} : Size{};
}

Size QtToolkit::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // The whole primary screen, panels included; workArea leaves out what the desktop reserves.
    const QRect whole = screen->geometry();
    return {whole.width(), whole.height()};
}

Rect QtToolkit::workArea() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // On X11 the window manager's _NET_WORKAREA.
    return toRect(screen->availableGeometry());
}

Point QtToolkit::cursorPos() const
{
    const QPoint at = QCursor::pos();
    return {at.x(), at.y()};
}

bool QtToolkit::visible(Ref ref) const
{
    QWidget* w = widget(ref);
    if (!w)
        return false;
    // A control's own flag, whatever its window does. A minimised window is
    // out of sight: showing it brings it back.
    return isWindow(ref) ? w->isVisible() && !w->isMinimized() : w->isVisibleTo(w->parentWidget());
}

void QtToolkit::setVisible(Ref ref, bool visible)
{
    QWidget* w = widget(ref);
    if (!w)
        return;
    // Hiding, and showing a control, only set the flag. Showing a window goes on below, because
    // setVisible alone would leave a minimised window minimised.
    if (!isWindow(ref) || !visible) {
        w->setVisible(visible);
        return;
    }
    // Clears the one bit and keeps the others, so a window that was maximised before it was
    // minimised comes back maximised.
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->setVisible(true);
    restoreStaysOnTop(w);
}

bool QtToolkit::enabled(Ref ref) const
{
    QWidget* w = widget(ref);
    // Unlike visible, this is not the control's own flag alone: Qt disables the children of a
    // disabled window, so they read false as well.
    return w && w->isEnabled();
}

void QtToolkit::setEnabled(Ref ref, bool enabled)
{
    if (QWidget* w = widget(ref))
        w->setEnabled(enabled);
}

BorderStyle QtToolkit::border(Ref tile) const
{
    const TileWidget* t = tileOf(tile);
    // The default is an ordinary style, so the answer alone doesn't tell a missing tile from one
    // with a thin sunken border.
    return t ? t->border() : BorderStyle::ThinSunken;
}

void QtToolkit::setBorder(Ref tile, BorderStyle style)
{
    if (TileWidget* t = tileOf(tile))
        t->setBorder(style);
}

GradientStops QtToolkit::stops(Ref tile) const
{
    const TileWidget* t = tileOf(tile);
    return t ? t->stops() : GradientStops{};
}

void QtToolkit::setStops(Ref tile, const GradientStops& stops)
{
    if (TileWidget* t = tileOf(tile))
        t->setStops(stops);
}

Colour QtToolkit::captionColour(Ref tile) const
{
    const TileWidget* t = tileOf(tile);
    return t ? t->captionColour() : Colour{};
}

void QtToolkit::setCaptionColour(Ref tile, Colour colour)
{
    if (TileWidget* t = tileOf(tile))
        t->setCaptionColour(colour);
}

void QtToolkit::raise(Ref control)
{
    if (QWidget* w = widget(control))
        w->raise();
}

bool QtToolkit::alwaysOnTop(Ref window) const
{
    QWidget* w = widget(window);
    return w && isWindow(window) && staysOnTop(w);
}

void QtToolkit::setAlwaysOnTop(Ref window, bool onTop)
{
    QWidget* w = widget(window);
    // A window already in the wanted state is left alone.
    if (!w || !isWindow(window) || staysOnTop(w) == onTop)
        return;
    setStaysOnTop(w, onTop);
}

// ---- Second windows -------------------------------------------------------------------

Ref QtToolkit::createWindow(const WindowForm& form)
{
    // destroyMainWindow has already gone through the second windows, so one made now would not be
    // taken down with them.
    if (quit_)
        return {};
    auto* window = new FormWindow(form, mainWidget_.get());
    const Ref ref = addWindow(window);
    // The reference stays valid through the loop because addControl touches entries_, not this
    // map. A form without buttons still gets an empty list.
    std::vector<std::pair<ButtonId, Ref>>& buttons = windowButtons_[ref.window];
    for (const auto& [id, button] : window->buttons()) {
        const Ref buttonRef = addControl(ref.window, button);
        buttons.emplace_back(id, buttonRef);
        // The event source is the button's Ref, while the handler is told the button by its
        // ButtonId. The window is the context object, so the connection ends with it or with the
        // button.
        QObject::connect(button, &QPushButton::clicked, window, [this, button, buttonRef, id] {
            dispatch(button, buttonRef, [id](ToolkitEvents& e) { e.buttonClicked(id); });
        });
    }
    return ref;
}

Ref QtToolkit::windowButton(Ref window, ButtonId id) const
{
    const auto it = windowButtons_.find(window.window);
    // The map is searched by window number alone, which a control's Ref shares with its window;
    // without the isWindow test such a Ref would find its siblings.
    if (!isWindow(window) || it == windowButtons_.end())
        return {};
    for (const auto& [buttonId, button] : it->second)
        if (buttonId == id)
            return button;
    return {};
}

// ---- The step box -----------------------------------------------------------------------

std::string QtToolkit::stepText() const
{
    const StepBox* box = stepBoxWidget();
    return box ? box->text() : std::string();
}

void QtToolkit::setStepText(std::string_view text)
{
    if (StepBox* box = stepBoxWidget())
        box->setText(text);
}

void QtToolkit::appendStepText(std::string_view text)
{
    if (StepBox* box = stepBoxWidget())
        box->append(text);
}

// ---- Dialogs, menus, tray -------------------------------------------------------------

MessageAnswer QtToolkit::messageBox(std::string_view text, MessageButtons buttons)
{
    // Built even when the program is ending, because the answer then depends on the button set: a
    // Yes/No box gives No, an OK/Cancel box gives Cancel.
    WaitingMessageBox box(text, buttons);
    if (quit_)
        return box.dismissedAnswer();
    openDialogs_.emplace_back(&box.box());
    openMessageBoxes_.emplace_back(std::string(text), &box);
    // Waits in a nested event loop, so game handlers can run and open further boxes before this
    // returns. Both lists must hold the box by now, or closeOpenDialogs and raiseMessageBox could
    // not reach it.
    const MessageAnswer answer = box.run();
    std::erase_if(openDialogs_, [&box](const QPointer<QWidget>& d) { return !d || d == &box.box(); });
    // Must happen before box goes out of scope: the list holds a raw pointer that raiseMessageBox
    // would follow.
    std::erase_if(openMessageBoxes_, [&box](const auto& open) { return open.second == &box; });
    // Once the program is ending, whatever answer the wait gave is replaced by the dismissed one.
    return quit_ ? box.dismissedAnswer() : answer;
}

bool QtToolkit::raiseMessageBox(std::string_view text)
{
    // Searched from the back, so of several open boxes with the same text the one opened last is
    // raised.
    const auto innermost = std::find_if(openMessageBoxes_.rbegin(),
                                        openMessageBoxes_.rend(),
                                        [text](const auto& open) { return open.first == text; });
    if (innermost == openMessageBoxes_.rend())
        return false;
    innermost->second->bringToFront();
    return true;
}

MenuId QtToolkit::popupMenu(const std::vector<MenuEntry>& entries, Point at)
{
    if (quit_)
        return MenuId{};
    PopupMenu menu(
        entries,
        [this](MenuId item) { return menuChecked(item); },
        [this](MenuId item) { return menuDisabled(item); });
    // Listed while it waits, so that destroyMainWindow can close it and let run return.
    openDialogs_.emplace_back(&menu);
    const MenuId picked = menu.run(QPoint(at.x, at.y));
    std::erase_if(openDialogs_, [&menu](const QPointer<QWidget>& d) { return !d || d == &menu; });
    if (quit_)
        return MenuId{};
    return menus_.answerFor(picked);
}

bool QtToolkit::menuChecked(MenuId item) const
{
    return menus_.checked(item);
}

void QtToolkit::setMenuChecked(MenuId item, bool checked)
{
    menus_.setChecked(item, checked);
}

bool QtToolkit::menuDisabled(MenuId item) const
{
    return menus_.disabled(item);
}

void QtToolkit::setMenuDisabled(MenuId item, bool disabled)
{
    menus_.setDisabled(item, disabled);
}

void QtToolkit::setTrayIcon(std::string_view tip)
{
    if (quit_)
        return;
    trayTip_ = toQString(tip);
    // The icon (its pictures decoded, the desktop's notification services
    // asked) is made after the board's first frame, which it would otherwise
    // hold back; at the latest a moment later, should no frame come.
    if (!mainWidget_->hasShownFirstFrame()) {
        // One timer serves all calls made while it is pending; later ones only replace the tip.
        // Calls at 0 ms and 300 ms give one icon, at 1000 ms at the latest, with the second tip.
        // The delay is real time, which setTimeScale doesn't change.
        if (!trayDelayed_) {
            trayDelayed_ = true;
            QTimer::singleShot(kLatestTrayMs, mainWidget_.get(), [this] { showDelayedTray(); });
        }
        return;
    }
    showTray();
}

// Whichever comes first, the board's first frame or the latest moment, shows
// the waiting icon; the other finds nothing waiting.
void QtToolkit::showDelayedTray()
{
    if (!trayDelayed_)
        return;
    trayDelayed_ = false;
    showTray();
}

void QtToolkit::showTray()
{
    // Checked again here because the timer or the first frame can come after the program began to
    // end.
    if (quit_ || trayTip_.isNull())
        return;
    // The icon object is made once; later calls reuse it and only hand it the new tip.
    if (!tray_) {
        // Without a notification area the icon waits for one (Tray::show).
        tray_ = new Tray(mainWidget_->icon());
        Tray* tray = tray_.data();
        QObject::connect(tray, &Tray::activated, tray, [this, tray](TrayAction action) {
            // The icon has no entry in the table, so its events carry an empty Ref as their
            // source.
            dispatch(tray, Ref{}, [action](ToolkitEvents& e) { e.trayEvent(action); });
        });
    }
    tray_->show(trayTip_);
}

bool QtToolkit::trayPresent() const
{
    return tray_ && tray_->isVisible();
}

QString QtToolkit::trayTip() const
{
    // Until the icon is made, and after removeTray, this is the tip the game last set.
    return tray_ ? tray_->tip() : trayTip_;
}

// ---- Clock, waits, the event loop -----------------------------------------------------

void QtToolkit::setTimeScale(double scale)
{
    // uptimeMs divides by the scale, so zero can't be accepted, and a negative one would run the
    // clock backwards.
    if (scale <= 0)
        return;
    // The time so far is banked at the old scale before the clock restarts and the scale changes,
    // so uptimeMs doesn't jump. From base 1, 500 real ms at scale 1 bank 501; 100 real ms at 0.05
    // then add 2000, giving 2501.
    clockBaseMs_ = uptimeMs();
    clock_.restart();
    timeScale_ = scale;
}

std::int64_t QtToolkit::uptimeMs() const
{
    // Read in nanoseconds because a small scale magnifies the steps: at 0.05, whole milliseconds
    // would advance the clock 20 ms at a time.
    const double realMs = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    return clockBaseMs_ + static_cast<std::int64_t>(realMs / timeScale_);
}

void QtToolkit::sleepMs(int ms)
{
    if (ms <= 0)
        return;
    // Microseconds of real time: 100 ms at scale 0.05 sleeps 5000, which uptimeMs counts as 100 ms
    // again. The calling thread is blocked and handles no events meanwhile.
    QThread::usleep(static_cast<unsigned long>(ms * 1000.0 * timeScale_));
}

void QtToolkit::processEvents()
{
    // Widgets deleted later are gone once their handlers have returned; not
    // inside this call, which may run within one of those very handlers.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

Toolkit::WaitSlice QtToolkit::waitSlice(int ms)
{
    // This toolkit's own clock, sleep and pump, called directly.
    const std::int64_t startedAt = QtToolkit::uptimeMs();
    QtToolkit::sleepMs(ms);
    QtToolkit::processEvents();
    // The start time was taken before the sleep, but quit_ is read after the events, so a close
    // handled in this slice is reported at once.
    return {startedAt, quit_};
}

// ---- Random numbers -------------------------------------------------------------------

void QtToolkit::reseedRandom()
{
    random_.reseed(uptimeMs());
}

int QtToolkit::randomInt(int lo, int hi)
{
    return random_.between(lo, hi);
}

// ---- Outside the window -----------------------------------------------------------------

std::string QtToolkit::clipboardGbk() const
{
    // Passed as a callback, not a value, so a quit that comes while the clipboard is being read
    // can be noticed.
    return readClipboardGbk([this] { return quitRequested(); });
}

std::string QtToolkit::readSetting(SettingName setting) const
{
    return settings_.read(setting);
}

bool QtToolkit::writeSetting(SettingName setting, std::string_view value)
{
    return settings_.write(setting, value);
}

void QtToolkit::openAddress(std::string_view url)
{
    openAddressWithDesktop(url);
}

void QtToolkit::playSound(std::span<const std::uint8_t> wav)
{
    // Counts requests, whether or not a sound is heard.
    ++playSoundCalls_;
    sounds_.play(wav);
}

}  // namespace kalvenor
