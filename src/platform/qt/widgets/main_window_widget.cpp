#include "platform/qt/widgets/main_window_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>

#include "platform/qt/widgets/tile_widget.h"
#include "platform/qt/x11/window_hints.h"
#include "platform/qt/x11/x11_properties.h"

namespace kalvenor {

namespace {

constexpr int kFormLeft = 50;
constexpr int kFormTop = 50;
constexpr int kFormWidth = 627;
constexpr int kFormHeight = 424;

// The program's icon in the sizes the desktop's icon theme gets, built into
// the program from data/icons (kalvenor_icon resources).
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

QIcon programIcon()
{
    QIcon icon;
    for (const int size : kIconSizes)
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/kalvenor.png").arg(size), QSize(size, size));
    return icon;
}

MainWindowWidget::MainWindowWidget()
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    // The form's place and size; the set-up fits and centres the window.
    setGeometry(kFormLeft, kFormTop, kFormWidth, kFormHeight);
    setFixedSize(kFormWidth, kFormHeight);
    setFocusPolicy(Qt::ClickFocus);
    keepWindowHints(this, TitleBarBoxes::MinimiseAndClose);

    // Esc alone closes the window from wherever the focus is inside it;
    // Shift+Esc and the like are other key sequences and do nothing.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // The shortcut also fires while the demonstration's control window (a
    // tool window of this one) is active; Esc there is not ours.
    connect(escape, &QShortcut::activated, this, [this] {
        if (QApplication::activeWindow() == this)
            emit closeRequested();
    });
}

const QIcon& MainWindowWidget::icon()
{
    if (icon_.isNull()) {
        icon_ = programIcon();
        setWindowIcon(icon_);
    }
    return icon_;
}

bool MainWindowWidget::isFreeSurface(const QPoint& pos) const
{
    QWidget* child = childAt(pos);
    if (!child)
        return true;
    while (child->parentWidget() != this)
        child = child->parentWidget();
    const auto* tile = qobject_cast<const TileWidget*>(child);
    return tile && !tile->isEnabled();
}

void MainWindowWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The tiles paint after the window and the frame goes to the screen after
    // them, all before the event loop turns again.
    if (firstFrame_ == FirstFrame::NotYet) {
        firstFrame_ = FirstFrame::Painted;
        QTimer::singleShot(0, this, [this] { firstFrameReachedScreen(); });
    }
}

void MainWindowWidget::firstFrameReachedScreen()
{
    firstFrame_ = FirstFrame::Shown;
    // The frame waits in the display connection until the event loop turns
    // again: it goes out before the work that follows it.
    x11::sendWaitingRequests();
    // The icon's pictures (eight sizes, decoded and handed to the window
    // system) would hold the board back by some ten milliseconds; the title
    // bar gets them a moment after the board.
    icon();
    emit firstFrameShown();
}

void MainWindowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    forgetWhereTheTilesCover();
}

// Qt keeps, per window, the region its opaque children (the tiles) cover, cut
// to the window's size when it was worked out, and a size the window system
// gives the window does not renew it. A window manager busy at the start
// reports the form's size after the set-up has fitted the window, then the
// fitted one: the region kept at the form's size ends at its bottom edge, and
// the tiles below it were never drawn again. Changing whether the window
// paints all of itself makes Qt work the region out anew.
void MainWindowWidget::forgetWhereTheTilesCover()
{
    const bool opaque = testAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_OpaquePaintEvent, !opaque);
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void MainWindowWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void MainWindowWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::RightButton && isFreeSurface(event->position().toPoint()))
        emit rightReleasedOnSurface();
}

void MainWindowWidget::closeEvent(QCloseEvent* event)
{
    // The toolkit ends the program itself when it destroys the window.
    event->ignore();
    emit closeRequested();
}

}  // namespace kalvenor
