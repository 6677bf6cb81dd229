// The whole game on the real widgets: start-up layout and the first-run rules,
// clicks through the window onto tiles, the popup menu, quiet mode, the ways
// out (Esc, the close box, the control window's exit button) and the tiles
// that vanish inside their own click.

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>

#include "app/application.h"
#include "demo/builtin_solutions.h"
#include "engine/engine_texts.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/settings/settings_store.h"
#include "platform/qt/widgets/form_window.h"
#include "platform/qt/widgets/main_window_widget.h"
#include "platform/qt/widgets/popup_menu.h"
#include "platform/qt/widgets/step_box.h"
#include "platform/qt/widgets/tile_widget.h"
#include "support/peak_resident.h"
#include "ui/ui_texts.h"

using namespace kalvenor;

namespace {

// A move's 1.7 s of waits pass in under a tenth of a second.
constexpr double kTimeScale = 0.05;
constexpr int kPollMs = 2;

QString q(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// As a message box shows a text: one break per CR LF.
QString shownInBox(std::string_view text)
{
    return q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Answers every message box that shows while it lives (Yes, else OK), after
// recording its text and running `onOpen` on it.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        timer_.setInterval(kPollMs);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { answerOpenBoxes(); });
        timer_.start();
    }

    QStringList texts;
    std::function<void(QMessageBox&)> onOpen;

private:
    void answerOpenBoxes()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            texts << box->text();
            if (onOpen)
                onOpen(*box);
            QAbstractButton* answer = box->button(QMessageBox::Yes);
            if (!answer)
                answer = box->button(QMessageBox::Ok);
            answer->click();
        }
    }

    QTimer timer_;
};

// Runs `whileOpen` on the popup menu from inside its own event loop, once
// per opening; `whileOpen` must close the menu or pick from it.
class PopupWatcher {
public:
    explicit PopupWatcher(std::function<void(PopupMenu&)> whileOpen) : whileOpen_(std::move(whileOpen))
    {
        timer_.setInterval(kPollMs);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (auto* menu = qobject_cast<PopupMenu*>(QApplication::activePopupWidget())) {
                ++opened;
                whileOpen_(*menu);
            }
        });
        timer_.start();
    }

    int opened = 0;

private:
    std::function<void(PopupMenu&)> whileOpen_;
    QTimer timer_;
};

struct Session {
    explicit Session(const QString& iniFile) : tk(iniFile.toStdString()), app(tk)
    {
        tk.setTimeScale(kTimeScale);
    }

    // What the program's entry does: show MainWindow, then its created event.
    void start()
    {
        tk.setVisible(tk.mainWindow(), true);
        app.start();
    }

    QtToolkit tk;
    Application app;
};

int lineCount(const std::string& text)
{
    int lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installTileFontSubstitutions(); }
    void init();
    void cleanup();

    void clientAreaAndStepBoxAfterStart();
    void rulesShowOnceWithTheMarkWrittenFirst();
    void clickedPairClearsItsSumTile();
    void pairOffLineIsRefused();
    void settleIsEnabledByTheFirstClick();
    void rightButtonPicksFromThePopup();
    void quietModeSilencesClicks_data();
    void quietModeSilencesClicks();
    void keepOnTopFromTheWindowsOwnPopup();
    void escapeAloneCloses_data();
    void escapeAloneCloses();
    void closeBoxEndsTheGame();
    void releaseClicksTheTileUnderThePointer_data();
    void releaseClicksTheTileUnderThePointer();
    void hoverFollowsAHeldButton();
    void disabledTileGivesItsClicksToTheWindow();
    void finalPairRemovesTheClickedTileSafely();
    void selectedTileClickedTenThousandTimesKeepsOneBox();
    void exitButtonEndsADemonstration_data();
    void exitButtonEndsADemonstration();
    void ctrlBReplaysTheClipboard_data();
    void ctrlBReplaysTheClipboard();
    void stepBoxNeverWrapsALine();
    void qtsOwnTextsAreChinese();
    void boardScreenshot();
    void lateSizeFromTheWindowManagerLeavesNoTileUndrawn();

private:
    QtToolkit& tk() { return session_->tk; }
    MainWindowWidget& window() { return *session_->tk.mainWindowWidget(); }
    Ref tile(int value);
    QWidget* stepBoxEditor() { return qobject_cast<StepBox*>(tk().widget(tk().stepBox()))->editor(); }
    void click(int value, Qt::MouseButton button = Qt::LeftButton);
    QPoint centreOf(int value);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Session> session_;
};

void MainWindowTest::init()
{
    // The rules have been shown on this system already.
    dir_ = std::make_unique<QTemporaryDir>();
    const QString ini = dir_->filePath(QStringLiteral("settings.ini"));
    QVERIFY(SettingsStore(ini.toStdString()).write(texts::kFirstRunMark, texts::kFirstRunDone));
    session_ = std::make_unique<Session>(ini);
    session_->start();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
}

void MainWindowTest::cleanup()
{
    session_.reset();
    dir_.reset();
}

Ref MainWindowTest::tile(int value)
{
    const std::vector<Ref> found = tk().findControls(tk().mainWindow(), value, value);
    return found.empty() ? Ref{} : found.front();
}

// A real click through the window system, at the tile's centre.
void MainWindowTest::click(int value, Qt::MouseButton button)
{
    const Rect r = tk().geometry(tile(value));
    QTest::mouseClick(
        window().windowHandle(), button, {}, QPoint(r.left + r.width / 2, r.top + r.height / 2));
}

void MainWindowTest::clientAreaAndStepBoxAfterStart()
{
    QCOMPARE(tk().clientSize(tk().mainWindow()), (Size{564, 500}));
    QCOMPARE(window().size(), QSize(564, 500));
    // Fixed: the user cannot resize it.
    QCOMPARE(window().minimumSize(), window().maximumSize());
    QCOMPARE(tk().geometry(tk().stepBox()), (Rect{500, 0, 64, 500}));
    QCOMPARE(tk().findControls(tk().mainWindow(), 1, 100).size(), std::size_t(100));
    QCOMPARE(tk().geometry(tile(100)), (Rect{450, 450, 50, 50}));
    QVERIFY(!tk().visible(tk().tileTemplate()));
    QCOMPARE(tk().geometry(tk().tileTemplate()), (Rect{200, 120, 50, 50}));
    QCOMPARE(window().windowTitle(), q(texts::kProgramTitle));
    QVERIFY(!window().windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(window().windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(window().windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The icon comes right after the window appears: the installed icon's
    // picture in every size the icon theme gets, pixel for pixel.
    QTRY_VERIFY(!window().windowIcon().isNull());
    const QList<QSize> sizes = window().windowIcon().availableSizes();
    QCOMPARE(sizes.size(), 8);
    for (const QSize& size : sizes) {
        const QImage installed(QStringLiteral(KALVENOR_ICON_DIR "/%1x%2/apps/kalvenor.png")
                                   .arg(size.width())
                                   .arg(size.height()));
        QVERIFY2(!installed.isNull(), qPrintable(QStringLiteral("no PNG for %1 pixels").arg(size.width())));
        QCOMPARE(window().windowIcon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
                 installed.convertToFormat(QImage::Format_ARGB32));
    }
}

void MainWindowTest::rulesShowOnceWithTheMarkWrittenFirst()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("first-run.ini"));
    const SettingsStore store(ini.toStdString());

    std::string markWhileShown;
    QString titleWhileShown = QStringLiteral("unset");
    bool modal = true;
    bool onTop = false;
    QString boxTitle = QStringLiteral("unset");
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    {
        Session first(ini);
        BoxAnswerer answerer;
        answerer.onOpen = [&](QMessageBox& box) {
            markWhileShown = store.read(texts::kFirstRunMark);
            titleWhileShown = first.tk.mainWindowWidget()->windowTitle();
            modal = box.isModal() || box.windowModality() != Qt::NonModal;
            onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            boxTitle = box.windowTitle();
            icon = box.icon();
        };
        first.start();
        QCOMPARE(answerer.texts, QStringList{shownInBox(texts::kRulesText)});
        QCOMPARE(markWhileShown, std::string(texts::kFirstRunDone));
        // The title comes after the rules.
        QCOMPARE(titleWhileShown, QString());
        QCOMPARE(first.tk.mainWindowWidget()->windowTitle(), q(texts::kProgramTitle));
        QVERIFY(!modal);
        QVERIFY(onTop);
        QCOMPARE(boxTitle, QString());
        QCOMPARE(icon, QMessageBox::Warning);
    }
    {
        Session second(ini);
        BoxAnswerer answerer;
        second.start();
        QCOMPARE(answerer.texts, QStringList{});
        QCOMPARE(second.tk.mainWindowWidget()->windowTitle(), q(texts::kProgramTitle));
    }
}

// The player clicks the selected tile again and again while its notice is
// open: the one box comes to the front each time, no second box opens inside
// it, and the program's memory stays flat over ten thousand clicks.
void MainWindowTest::selectedTileClickedTenThousandTimesKeepsOneBox()
{
    constexpr int kClicks = 10'000;
    constexpr int kWarmUp = 1'000;
    constexpr long long kMostGrowthKb = 2048;
    session_->app.runMenuCommand(MenuId::QuietMode);
    const auto openBoxes = [] {
        QList<QMessageBox*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                boxes << box;
        return boxes;
    };
    const auto closeAll = [&] {
        for (QMessageBox* box : openBoxes())
            box->button(QMessageBox::Ok)->click();
    };

    int clicks = 0;
    qsizetype mostBoxes = 0;
    long long warmKb = 0;
    long long endKb = 0;
    QString boxText;
    QTimer clicker;
    clicker.setInterval(0);
    connect(&clicker, &QTimer::timeout, this, [&] {
        const QList<QMessageBox*> boxes = openBoxes();
        if (boxes.isEmpty())
            return;
        boxText = boxes.front()->text();
        if (clicks == kWarmUp)
            warmKb = testing_support::residentKb();
        if (clicks == kClicks) {
            endKb = testing_support::residentKb();
            clicker.stop();
            closeAll();
            return;
        }
        ++clicks;
        click(1);
    });
    // A box opened inside the first would hold the clicker in its own wait:
    // this one watches from there and ends the test's clicking.
    QTimer watch;
    watch.setInterval(kPollMs);
    connect(&watch, &QTimer::timeout, this, [&] {
        mostBoxes = std::max(mostBoxes, openBoxes().size());
        if (mostBoxes > 1) {
            clicker.stop();
            closeAll();
        }
    });

    // The offscreen platform cannot stack windows and says so at each raise.
    static QtMessageHandler passOn = nullptr;
    passOn =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message != QLatin1String("This plugin does not support raise()"))
                passOn(type, context, message);
        });
    click(1);
    watch.start();
    clicker.start();
    // The box opens; this click returns once it is closed.
    click(1);
    watch.stop();
    qInstallMessageHandler(passOn);

    QCOMPARE(mostBoxes, qsizetype{1});
    QCOMPARE(boxText, shownInBox(texts::kSameTile));
    QCOMPARE(clicks, kClicks);
    QCOMPARE(tk().border(tile(1)), BorderStyle::Sunken);
    qInfo("same-tile soak on the Qt widgets: %d clicks, resident %lld kB after %d, %lld kB after all",
          kClicks,
          warmKb,
          kWarmUp,
          endKb);
    if (warmKb > 0 && testing_support::kResidentGrowthIsBounded)
        QVERIFY2(endKb - warmKb <= kMostGrowthKb,
                 qPrintable(QStringLiteral("grew %1 kB").arg(endKb - warmKb)));
}

void MainWindowTest::clickedPairClearsItsSumTile()
{
    const Ref one = tile(1);
    const Ref target = tile(92);
    QStringList titles;
    std::vector<bool> targetAlive;
    connect(&window(), &QWidget::windowTitleChanged, this, [&](const QString& title) {
        titles << title;
        targetAlive.push_back(tk().exists(target));
    });

    click(1);
    QCOMPARE(tk().border(one), BorderStyle::Sunken);
    click(91);

    const qsizetype equation = titles.indexOf(QStringLiteral("01 + 91 = 92"));
    QVERIFY2(equation >= 0, qPrintable(titles.join(QStringLiteral(" | "))));
    QVERIFY(targetAlive[std::size_t(equation)]);  // shown during the flash, before the tile goes
    QCOMPARE(titles.last(), q(texts::kProgramTitle));
    QCOMPARE(tk().stepText(), std::string("01,91\r\n"));
    QVERIFY(!tk().exists(target));
    QVERIFY(tk().findControls(tk().mainWindow(), 92, 92).empty());
    QCOMPARE(tk().geometry(one), (Rect{0, 450, 50, 50}));
    QCOMPARE(tk().geometry(tile(91)), (Rect{0, 0, 50, 50}));
}

void MainWindowTest::pairOffLineIsRefused()
{
    click(1);
    click(99);
    QCOMPARE(window().windowTitle(), q(texts::kRefused));
    QCOMPARE(tk().stepText(), std::string());
    QCOMPARE(tk().findControls(tk().mainWindow(), 1, 100).size(), std::size_t(100));
    QCOMPARE(tk().border(tile(1)), BorderStyle::ThinSunken);
    QCOMPARE(tk().stops(tile(99)).left, (Colour{255, 255, 0}));
}

void MainWindowTest::settleIsEnabledByTheFirstClick()
{
    QVERIFY(tk().menuDisabled(MenuId::Settle));
    bool enabledBefore = true;
    bool quietChecked = true;
    {
        PopupWatcher watcher([&](PopupMenu& menu) {
            enabledBefore = menu.action(MenuId::Settle)->isEnabled();
            quietChecked = menu.action(MenuId::QuietMode)->isChecked();
            menu.close();
        });
        click(50, Qt::RightButton);
        QCOMPARE(watcher.opened, 1);
    }
    QVERIFY(!enabledBefore);
    QVERIFY(!quietChecked);

    click(1);  // the game starts
    QVERIFY(!tk().menuDisabled(MenuId::Settle));
    bool enabledAfter = false;
    {
        PopupWatcher watcher([&](PopupMenu& menu) {
            enabledAfter = menu.action(MenuId::Settle)->isEnabled();
            menu.close();
        });
        click(50, Qt::RightButton);
        QCOMPARE(watcher.opened, 1);
    }
    QVERIFY(enabledAfter);
}

void MainWindowTest::rightButtonPicksFromThePopup()
{
    PopupWatcher watcher([](PopupMenu& menu) {
        const QRect item = menu.actionGeometry(menu.action(MenuId::QuietMode));
        QTest::mouseClick(&menu, Qt::RightButton, {}, item.center());
    });
    click(50, Qt::RightButton);
    QCOMPARE(watcher.opened, 1);
    QVERIFY(tk().menuChecked(MenuId::QuietMode));
}

void MainWindowTest::quietModeSilencesClicks_data()
{
    QTest::addColumn<bool>("quiet");
    QTest::newRow("quiet mode on") << true;
    QTest::newRow("quiet mode off") << false;
}

void MainWindowTest::quietModeSilencesClicks()
{
    QFETCH(bool, quiet);
    if (quiet) {
        PopupWatcher watcher([](PopupMenu& menu) {
            const QRect item = menu.actionGeometry(menu.action(MenuId::QuietMode));
            QTest::mouseClick(&menu, Qt::LeftButton, {}, item.center());
        });
        click(50, Qt::RightButton);
        QVERIFY(tk().menuChecked(MenuId::QuietMode));
    }
    const int before = tk().playSoundCalls();
    click(5);
    QCOMPARE(tk().border(tile(5)), BorderStyle::Sunken);
    QCOMPARE(tk().playSoundCalls() > before, !quiet);
}

void MainWindowTest::keepOnTopFromTheWindowsOwnPopup()
{
    // Switching the flag re-creates the native window from inside a click
    // that this very window is delivering.
    const Rect before = tk().geometry(tk().mainWindow());
    for (bool expected : {true, false}) {
        PopupWatcher watcher([](PopupMenu& menu) {
            const QRect item = menu.actionGeometry(menu.action(MenuId::KeepOnTop));
            QTest::mouseClick(&menu, Qt::LeftButton, {}, item.center());
        });
        click(50, Qt::RightButton);
        QCOMPARE(watcher.opened, 1);
        QCOMPARE(tk().menuChecked(MenuId::KeepOnTop), expected);
        QCOMPARE(tk().alwaysOnTop(tk().mainWindow()), expected);
        QVERIFY(window().isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        QTRY_COMPARE(tk().geometry(tk().mainWindow()), before);
    }
    // The window still takes clicks.
    click(1);
    QCOMPARE(tk().border(tile(1)), BorderStyle::Sunken);
}

void MainWindowTest::escapeAloneCloses_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("focusInStepBox");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Esc on the window") << Qt::KeyboardModifiers() << false << true;
    QTest::newRow("Esc in the step box") << Qt::KeyboardModifiers() << true << true;
    QTest::newRow("Shift+Esc") << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << false;
    QTest::newRow("Ctrl+Esc in the step box") << Qt::KeyboardModifiers(Qt::ControlModifier) << true << false;
    QTest::newRow("Alt+Esc") << Qt::KeyboardModifiers(Qt::AltModifier) << false << false;
}

void MainWindowTest::escapeAloneCloses()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, focusInStepBox);
    QFETCH(bool, closes);

    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    QWidget* stepBox = stepBoxEditor();
    if (focusInStepBox) {
        stepBox->setFocus();
        QTRY_VERIFY(stepBox->hasFocus());
    }
    QTest::keyClick(focusInStepBox ? stepBox : &window(), Qt::Key_Escape, modifiers);

    QCOMPARE(tk().quitRequested(), closes);
    QCOMPARE(window().isVisible(), !closes);
    QCOMPARE(tk().exists(tk().mainWindow()), !closes);
    QCOMPARE(tk().findControls(tk().mainWindow(), 1, 100).size(), closes ? std::size_t(0) : std::size_t(100));
}

void MainWindowTest::closeBoxEndsTheGame()
{
    const Ref one = tile(1);
    window().close();
    QVERIFY(tk().quitRequested());
    QVERIFY(!window().isVisible());
    QVERIFY(!tk().exists(one));
    QVERIFY(!tk().exists(tk().stepBox()));
    QVERIFY(!tk().trayPresent());
    // Whatever the game still asks afterwards is answered at once.
    QCOMPARE(tk().messageBox("still there?", MessageButtons::YesNo), MessageAnswer::No);
    QCOMPARE(tk().popupMenu({{MenuId::Exit, 1, "退出"}}, {10, 10}), MenuId::None);
}

QPoint MainWindowTest::centreOf(int value)
{
    const Rect r = tk().geometry(tile(value));
    return {r.left + r.width / 2, r.top + r.height / 2};
}

// The release is the click, on the tile under the pointer, whichever tile
// the button went down on.
void MainWindowTest::releaseClicksTheTileUnderThePointer_data()
{
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("pressOn");
    QTest::addColumn<int>("releaseOn");
    QTest::addColumn<bool>("releasedTileSelected");
    QTest::newRow("left: the tile released on is selected") << 0 << int(Qt::LeftButton) << 1 << 2 << true;
    QTest::newRow("left: pressed elsewhere, released on a tile off the line")
        << 1 << int(Qt::LeftButton) << 55 << 13 << false;
    QTest::newRow("right: released on the selected tile cancels it")
        << 1 << int(Qt::RightButton) << 5 << 1 << false;
}

void MainWindowTest::releaseClicksTheTileUnderThePointer()
{
    QFETCH(int, selectedBefore);
    QFETCH(int, button);
    QFETCH(int, pressOn);
    QFETCH(int, releaseOn);
    QFETCH(bool, releasedTileSelected);
    const auto mouseButton = Qt::MouseButton(button);
    if (selectedBefore)
        click(selectedBefore);
    const Ref released = tile(releaseOn);
    QWindow* native = window().windowHandle();
    QTest::mousePress(native, mouseButton, {}, centreOf(pressOn));
    QTest::mouseMove(native, centreOf(releaseOn));
    QTest::mouseRelease(native, mouseButton, {}, centreOf(releaseOn));
    // Selected: blue outer stops; a click on a tile off the selected one's
    // row and column is refused in the title; a right click on the selected
    // tile cancels it.
    const Colour blue{0, 0, 255};
    if (releasedTileSelected)
        QTRY_COMPARE(tk().stops(released).left, blue);
    else if (button == Qt::RightButton)
        QTRY_VERIFY(tk().stops(released).left != blue);
    else
        QTRY_COMPARE(tk().caption(tk().mainWindow()), std::string(texts::kRefused));
}

void MainWindowTest::hoverFollowsAHeldButton()
{
    QWindow* native = window().windowHandle();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QTest::mousePress(native, button, {}, centreOf(1));
        QTest::mouseMove(native, centreOf(5));
        QTRY_COMPARE(tk().border(tile(5)), BorderStyle::RaisedFrame);
        QTest::mouseMove(native, centreOf(6));
        QTRY_COMPARE(tk().border(tile(6)), BorderStyle::RaisedFrame);
        QCOMPARE(tk().border(tile(5)), BorderStyle::ThinSunken);
        // Let go off the board, on the step box.
        const Rect box = tk().geometry(tk().stepBox());
        QTest::mouseRelease(native, button, {}, QPoint(box.left + 5, box.top + 5));
    }
}

void MainWindowTest::disabledTileGivesItsClicksToTheWindow()
{
    const Ref hundred = tile(100);
    tk().setEnabled(hundred, false);
    auto* hundredWidget = qobject_cast<TileWidget*>(tk().widget(hundred));
    QSignalSpy tileRight(hundredWidget, &TileWidget::rightReleased);
    QSignalSpy tileLeft(hundredWidget, &TileWidget::leftReleased);
    QSignalSpy windowRight(&window(), &MainWindowWidget::rightReleasedOnSurface);

    {
        PopupWatcher watcher([](PopupMenu& menu) { menu.close(); });
        click(100, Qt::RightButton);
        QCOMPARE(watcher.opened, 1);
    }
    QCOMPARE(windowRight.count(), 1);
    QCOMPARE(tileRight.count(), 0);

    const int sounds = tk().playSoundCalls();
    click(100);
    QCOMPARE(tileLeft.count(), 0);
    QVERIFY(!session_->app.game().engine.firstSelected);
    QCOMPARE(tk().playSoundCalls(), sounds);

    // An enabled tile keeps its right clicks: they are no window clicks.
    tk().setEnabled(hundred, true);
    {
        PopupWatcher watcher([](PopupMenu& menu) { menu.close(); });
        click(100, Qt::RightButton);
        QCOMPARE(watcher.opened, 1);
    }
    QCOMPARE(windowRight.count(), 1);
    QCOMPARE(tileRight.count(), 1);
}

void MainWindowTest::finalPairRemovesTheClickedTileSafely()
{
    // As if 98 tiles had gone: tiles 10 and 90 (one column, sum 100) are the
    // final pair, and the second click destroys its own tile.
    Game& game = session_->app.game();
    game.stats.clearedTiles = 98;
    const Ref ten = tile(10);
    const Ref ninety = tile(90);
    QPointer<QWidget> clickedWidget = tk().widget(ninety);
    QPointer<QWidget> partnerWidget = tk().widget(ten);
    bool clickedKeptWhileSettling = false;
    bool partnerGoneWhileSettling = false;
    BoxAnswerer answerer;
    // The settlement's box opens inside the click handler of tile 90.
    answerer.onOpen = [&](QMessageBox&) {
        clickedKeptWhileSettling = clickedWidget && clickedWidget->isHidden() && !tk().exists(ninety);
        partnerGoneWhileSettling = partnerWidget.isNull();
    };

    click(10);
    click(90);

    QCOMPARE(answerer.texts.size(), qsizetype(1));  // the settlement
    QVERIFY(clickedKeptWhileSettling);              // hidden and forgotten, not deleted
    QVERIFY(partnerGoneWhileSettling);              // no handler of its own: deleted at once
    QVERIFY(!tk().exists(ten));
    QVERIFY(!tk().exists(ninety));
    QCOMPARE(game.stats.clearedTiles, 0);
    QCOMPARE(tk().findControls(tk().mainWindow(), 1, 100).size(), std::size_t(100));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(clickedWidget.isNull());
}

void MainWindowTest::exitButtonEndsADemonstration_data()
{
    QTest::addColumn<bool>("fromStepBox");
    QTest::newRow("built-in solution from the menu") << false;
    QTest::newRow("clipboard steps by Ctrl+B in the step box") << true;
}

void MainWindowTest::exitButtonEndsADemonstration()
{
    // Either way the exit button destroys everything from inside its click,
    // while the handler that started the demonstration still runs below it.
    QFETCH(bool, fromStepBox);
    int exitClicks = 0;
    QTimer poll;
    poll.setInterval(kPollMs);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (lineCount(tk().stepText()) < 2)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* control = qobject_cast<FormWindow*>(w);
            if (control && control->isVisible()) {
                ++exitClicks;
                poll.stop();
                QTest::mouseClick(control->button(ButtonId::ExitProgram), Qt::LeftButton);
                return;
            }
        }
    });
    poll.start();
    if (fromStepBox) {
        QGuiApplication::clipboard()->setText(QStringLiteral("01,91\n91,11\n91,12\n91,13\n91,14\n"));
        QTest::keyClick(stepBoxEditor(), Qt::Key_B, Qt::ControlModifier);
    } else {
        session_->app.runMenuCommand(solutionMenuItem(1));
    }

    QCOMPARE(exitClicks, 1);
    QVERIFY(tk().quitRequested());
    QVERIFY(!window().isVisible());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<FormWindow*>(w) || w->isHidden());
    QVERIFY(tk().findControls(tk().mainWindow(), 1, 100).empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<FormWindow*>(w));
}

void MainWindowTest::ctrlBReplaysTheClipboard_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("plays");
    QTest::newRow("Ctrl+B") << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Shift+B") << (Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Alt+B") << (Qt::ControlModifier | Qt::AltModifier) << false;
    QTest::newRow("B") << Qt::KeyboardModifiers() << false;
}

// One step a line, however narrow the box: the widest line of the built-in
// solutions, "100,90", stays on one line.
void MainWindowTest::stepBoxNeverWrapsALine()
{
    tk().appendStepText("01,91\r\n100,90\r\n100,100\r\n");
    auto* editor = qobject_cast<QPlainTextEdit*>(stepBoxEditor());
    QVERIFY(editor);
    editor->viewport()->repaint();
    QTextDocument* document = editor->document();
    QCOMPARE(document->blockCount(), 4);  // the empty line after the last break
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QVERIFY(block.layout());
        QVERIFY2(block.layout()->lineCount() <= 1, qPrintable(block.text()));
    }
}

// Whatever the locale (the suite runs under C): the buttons of the boxes and
// the step box's context menu speak Chinese.
void MainWindowTest::qtsOwnTextsAreChinese()
{
    QMessageBox box(QMessageBox::Warning,
                    QString(),
                    QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    // A mnemonic stands after the word, as "是(&Y)", in Chinese desktops.
    const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)$"));
    auto word = [&](QMessageBox::StandardButton which) { return box.button(which)->text().remove(mnemonic); };
    QCOMPARE(word(QMessageBox::Ok), QStringLiteral("确定"));
    QCOMPARE(word(QMessageBox::Cancel), QStringLiteral("取消"));
    QCOMPARE(word(QMessageBox::Yes), QStringLiteral("是"));
    QCOMPARE(word(QMessageBox::No), QStringLiteral("否"));

    auto* editor = qobject_cast<QPlainTextEdit*>(stepBoxEditor());
    std::unique_ptr<QMenu> menu(editor->createStandardContextMenu());
    const QRegularExpression english(QStringLiteral("[A-Za-z]{2,}"));
    int shown = 0;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        ++shown;
        // The words, not the shortcut shown after a tab ("Ctrl+C").
        const QString words = action->text().section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(!english.match(words).hasMatch(), qPrintable(action->text()));
    }
    QVERIFY(shown >= 2);  // copy and select all at least
}

void MainWindowTest::ctrlBReplaysTheClipboard()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, plays);

    // A script as a desktop editor saves it: bare LF line ends.
    QGuiApplication::clipboard()->setText(QStringLiteral("01,91\n"));
    BoxAnswerer answerer;
    const std::uint64_t settledBefore = session_->app.game().settlementCount;
    QTest::keyClick(stepBoxEditor(), Qt::Key_B, modifiers);

    QCOMPARE(tk().stepText(), plays ? std::string("01,91\r\n") : std::string());
    // The one clearing is settled at the demonstration's end.
    QCOMPARE(session_->app.game().settlementCount - settledBefore, plays ? 1u : 0u);
    QVERIFY(tk().exists(tk().stepBox()));
}

void MainWindowTest::boardScreenshot()
{
    // One tile selected, one with the hover frame, a line in the step box.
    click(1);
    QTest::mouseMove(window().windowHandle(), QPoint(175, 75));
    QTRY_COMPARE(tk().border(tile(14)), BorderStyle::RaisedFrame);
    tk().appendStepText("05,45\r\n");
    const QImage shot = window().grab().toImage();
    QVERIFY(shot.save(QStringLiteral("/tmp/kalvenor-board.png")));
    QCOMPARE(shot.size(), QSize(564, 500));
    // The selected tile's first content column is blue (its frame is thin
    // again once the mouse has left it).
    const int inset = frameWidth(tk().border(tile(1)));
    QCOMPARE(QColor(shot.pixel(inset, 10)), QColor(0, 0, 255));
}

// A window manager busy at the start can report the form's size after the
// set-up has fitted the window, then the fitted size: Qt gives the window
// each size in turn. Whatever the window drew at the form's size, the tiles
// below the form's bottom edge must be drawn once the fitted size is back.
void MainWindowTest::lateSizeFromTheWindowManagerLeavesNoTileUndrawn()
{
    QWindow* native = window().windowHandle();
    native->resize(627, 424);
    QTRY_COMPARE(window().size(), QSize(627, 424));
    // The board changes while the window has the form's size.
    tk().setVisible(tile(1), false);
    tk().setVisible(tile(1), true);
    QCoreApplication::processEvents();
    native->resize(564, 500);
    QTRY_COMPARE(window().size(), QSize(564, 500));
    window().update();
    QCoreApplication::processEvents();

    // What the window system shows is what the window's buffer holds.
    const auto* shown = dynamic_cast<const QImage*>(window().backingStore()->paintDevice());
    QVERIFY(shown);
    const Rect last = tk().geometry(tile(100));
    QVERIFY(last.top >= 424);
    // The tile's gradient runs yellow at its left edge; the window is white.
    QCOMPARE(QColor(shown->pixel(last.left + 2, last.top + last.height / 2)).name(),
             QColor(window().grab().toImage().pixel(last.left + 2, last.top + last.height / 2)).name());
    QVERIFY(QColor(shown->pixel(last.left + 2, last.top + last.height / 2)) != QColor(Qt::white));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
