#include "platform/qt/x11/window_frame.h"

#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "platform/qt/x11/x11_properties.h"

namespace kalvenor {

namespace {

// The window manager answers a request for the frame within a few
// milliseconds; one that never does costs the start this much, once.
constexpr int kLongestFrameWaitMs = 300;
constexpr unsigned long kFramePollMs = 2;

// The window manager counts in the screen's pixels, the game in Qt's: with
// a scale factor of 2 one of the game's pixels is two of the screen's. A
// frame side of an odd number of screen pixels comes out to the nearest
// whole pixel of the game.
int inGamePixels(std::uint32_t screenPixels, qreal scale)
{
    return qRound(qreal(screenPixels) / scale);
}

// _NET_FRAME_EXTENTS: left, right, top, bottom.
std::optional<QMargins> reportedExtents(const QWidget* window)
{
    const std::vector<std::uint32_t> sides = x11::cardinals(window, "_NET_FRAME_EXTENTS");
    if (sides.size() != 4)
        return std::nullopt;
    const qreal scale = window->devicePixelRatioF();
    return QMargins(inGamePixels(sides[0], scale),
                    inGamePixels(sides[2], scale),
                    inGamePixels(sides[1], scale),
                    inGamePixels(sides[3], scale));
}

// A window the window manager has not framed yet: it is asked what frame it
// would give, and the answer is awaited.
std::optional<QMargins> requestedExtents(QWidget* window)
{
    if (!x11::windowManagerSupports("_NET_REQUEST_FRAME_EXTENTS"))
        return std::nullopt;
    if (!window->testAttribute(Qt::WA_WState_Created))
        window->createWinId();
    x11::askWindowManager(window, "_NET_REQUEST_FRAME_EXTENTS", {});
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kLongestFrameWaitMs) {
        if (const std::optional<QMargins> extents = reportedExtents(window))
            return extents;
        QThread::msleep(kFramePollMs);
    }
    return std::nullopt;
}

QMargins qtFrame(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - outer.left(),
                    client.top() - outer.top(),
                    outer.right() - client.right(),
                    outer.bottom() - client.bottom());
}

}  // namespace

QMargins frameExtents(QWidget* window)
{
    if (!window || !window->isWindow())
        return {};
    if (x11::available()) {
        if (const std::optional<QMargins> extents = reportedExtents(window))
            return *extents;
        if (const std::optional<QMargins> extents = requestedExtents(window))
            return *extents;
    }
    return qtFrame(window);
}

QRect outerGeometry(QWidget* window)
{
    return window->geometry().marginsAdded(frameExtents(window));
}

void moveOuter(QWidget* window, QPoint topLeft)
{
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        // Not made yet: Qt takes the place as the frame's and the window
        // manager frames the window there.
        window->move(topLeft);
        return;
    }
    const QMargins frame = frameExtents(window);
    window->setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), window->size()));
}

void resizeOuter(QWidget* window, QSize outer)
{
    const QMargins frame = frameExtents(window);
    window->setFixedSize(std::max(0, outer.width() - frame.left() - frame.right()),
                         std::max(0, outer.height() - frame.top() - frame.bottom()));
}

}  // namespace kalvenor
