#include "platform/qt/window_stacking.h"

#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#if defined(KALVENOR_X11) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#define KALVENOR_HAS_XCB 1
#else
#define KALVENOR_HAS_XCB 0
#endif

namespace kalvenor {

namespace {

// The state the game asked for, kept on the widget itself.
constexpr const char* kOnTopProperty = "kalvenorStaysOnTop";

#if KALVENOR_HAS_XCB

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, std::uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The window manager's protocol for a mapped window's state: a client
// message to the root window naming the state to add or remove.
bool askWindowManager(const QWidget* window, bool onTop)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return false;
    constexpr std::uint32_t kRemove = 0;
    constexpr std::uint32_t kAdd = 1;
    constexpr std::uint32_t kFromApplication = 1;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = atomNamed(connection, "_NET_WM_STATE");
    message.data.data32[0] = onTop ? kAdd : kRemove;
    message.data.data32[1] = atomNamed(connection, "_NET_WM_STATE_ABOVE");
    message.data.data32[2] = 0;
    message.data.data32[3] = kFromApplication;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection,
                   0,
                   root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return true;
}

#else

bool askWindowManager(const QWidget*, bool)
{
    return false;
}

#endif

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
