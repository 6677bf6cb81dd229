/*
 * Decides before Qt starts whether any platform it would try can be reached. The candidates come
 * from the environment in order, lose their options and are probed one by one; the first that
 * passes ends the search. Probes for X11 and Wayland open a real connection and close it at once.
 * Only when every candidate fails is the message put together, from the same environment
 * variables.
 */
#include "platform/qt/x11/graphical_session.h"

#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QList>
#include <QStringList>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <xcb/xcb.h>

namespace kalvenor {

namespace {

constexpr auto kNeedsSession = "kalvenor: this game needs a graphical session";

// The platforms Qt tries, in its order: QT_QPA_PLATFORM when set, otherwise
// Wayland first in a Wayland session (GNOME excepted), then X11.
QList<QByteArray> platformsQtTries()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty())
        return chosen.split(';');
    // Matched as a lower-case substring, because the variable can hold a list: "ubuntu:GNOME"
    // counts as GNOME.
    const bool gnome = qgetenv("XDG_CURRENT_DESKTOP").toLower().contains("gnome") ||
        qgetenv("XDG_SESSION_DESKTOP").toLower().contains("gnome");
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" && !gnome)
        return {"wayland", "xcb"};
    return {"xcb"};
}

// "xcb:option=value" names the platform "xcb".
QByteArray platformName(const QByteArray& entry)
{
    const qsizetype colon = entry.indexOf(':');
    return (colon < 0 ? entry : entry.left(colon)).trimmed();
}

bool x11DisplayAnswers()
{
    if (qgetenv("DISPLAY").isEmpty())
        return false;
    // xcb_connect reports failure through the object it returns, so the error must be asked for,
    // and a failed connection still has to be disconnected to free it.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = connection != nullptr && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return answers;
}

// With XDG_RUNTIME_DIR "/run/user/1000" and "wayland-1" this gives "/run/user/1000/wayland-1";
// empty when a relative name has no runtime directory.
QByteArray waylandSocketPath()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0";
    if (name.startsWith('/'))
        return name;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return {};
    return runtime + '/' + name;
}

bool waylandSocketAnswers()
{
    const QByteArray path = waylandSocketPath();
    sockaddr_un address{};
    // The >= leaves room for the terminating zero, which the zeroed address supplies.
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A socket file left behind by a dead compositor refuses the connection, so the file's
    // existence alone would not do.
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return answers;
}

bool waylandPluginInstalled(const QByteArray& name)
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1String("/platforms"));
    // "wayland" matches libqwayland-egl.so as well as libqwayland-generic.so.
    const QString pattern = QLatin1String("libq") + QString::fromLatin1(name) + QLatin1String("*.so");
    return !platforms.entryList({pattern}, QDir::Files).isEmpty();
}

// Platforms that need no display server (offscreen, minimal, vnc, a frame
// buffer…) or that this check does not know are left to Qt.
bool reachable(const QByteArray& name)
{
    if (name == "xcb")
        return x11DisplayAnswers();
    if (name.startsWith("wayland"))
        return waylandPluginInstalled(name) && waylandSocketAnswers();
    return true;
}

std::string reasonLine()
{
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    std::string line = kNeedsSession;
    // A variable set to nothing counts as unset.
    if (display.isEmpty() && wayland.isEmpty())
        return line + " (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    line += " (cannot open display";
    if (!display.isEmpty())
        line += " DISPLAY=\"" + display.toStdString() + "\"";
    if (!wayland.isEmpty())
        line += " WAYLAND_DISPLAY=\"" + wayland.toStdString() + "\"";
    return line + ")";
}

}  // namespace

std::optional<std::string> missingGraphicalSession()
{
    for (const QByteArray& entry : platformsQtTries()) {
        const QByteArray name = platformName(entry);
        // Empty entries, as in "wayland;;xcb", are skipped; otherwise they would pass as a
        // platform left to Qt.
        if (!name.isEmpty() && reachable(name))
            return std::nullopt;
    }
    // The unsigned comparison spares UTF-8 bytes, which are negative where char is signed.
    std::string line = reasonLine();
    // An environment value with line breaks in it must not break the line.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20U)
            c = ' ';
    return line;
}

}  // namespace kalvenor
