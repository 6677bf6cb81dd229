#include "platform/qt/x11/window_stacking.h"

#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <cstdint>

#include "platform/qt/x11/x11_properties.h"

namespace kalvenor {

namespace {

// The state the game asked for, kept on the widget itself.
constexpr const char* kOnTopProperty = "kalvenorStaysOnTop";

// A window taken off the top stays above the other normal windows, as one
// that leaves the topmost band does on Windows. Window managers put it back
// among the others where they like (openbox: under the window that was
// active before it), so the window manager is asked to raise it, as a pager
// would ask: an application's own request to raise may be refused.
void stayAtTopOfNormalWindows(const QWidget* window)
{
    constexpr std::uint32_t kFromPager = 2;
    constexpr std::uint32_t kNoSibling = 0;
    constexpr std::uint32_t kAbove = 0;
    x11::askWindowManager(window, "_NET_RESTACK_WINDOW", {kFromPager, kNoSibling, kAbove});
}

// The window manager's protocol for a mapped window's state: a client
// message to the root window naming the state to add or remove. False where
// there is no X server to ask.
bool askWindowManager(const QWidget* window, bool onTop)
{
    if (!x11::available())
        return false;
    constexpr std::uint32_t kRemove = 0;
    constexpr std::uint32_t kAdd = 1;
    constexpr std::uint32_t kFromApplication = 1;
    x11::askWindowManager(window,
                          "_NET_WM_STATE",
                          {onTop ? kAdd : kRemove, x11::atom("_NET_WM_STATE_ABOVE"), 0, kFromApplication});
    if (!onTop)
        stayAtTopOfNormalWindows(window);
    return true;
}

// On Wayland the compositor alone stacks windows: a client cannot keep its
// window above the others, and asking through Qt's flag only makes the
// window vanish and come back wherever the compositor likes. There the
// state is only remembered.
bool windowSystemHonoursStaysOnTop()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void applyStaysOnTop(QWidget* window, bool onTop)
{
    if (!windowSystemHonoursStaysOnTop() || askWindowManager(window, onTop))
        return;
    // Elsewhere the platform window takes the flag as it is.
    if (QWindow* native = window->windowHandle())
        native->setFlag(Qt::WindowStaysOnTopHint, onTop);
}

}  // namespace

void setStaysOnTop(QWidget* window, bool onTop)
{
    if (!window)
        return;
    window->setProperty(kOnTopProperty, onTop);
    if (window->isVisible())
        applyStaysOnTop(window, onTop);
}

bool staysOnTop(const QWidget* window)
{
    return window && window->property(kOnTopProperty).toBool();
}

void restoreStaysOnTop(QWidget* window)
{
    if (staysOnTop(window) && window->isVisible())
        applyStaysOnTop(window, true);
}

}  // namespace kalvenor
