/*
 * Reads and writes X11 window properties and sends messages to the window manager over the
 * connection Qt already holds, so requests keep their order with Qt's own. A public call fetches
 * that connection, takes the widget's X id if it has one, turns names into atoms through one
 * shared cache, then issues the request. Reads wait for the server's reply, while writes are
 * queued and flushed. Without a connection or a created window, window calls do nothing or return
 * empty. A build without xcb gets stubs with those same results.
 */
#include "platform/qt/x11/x11_properties.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>

#if defined(KALVENOR_X11) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#define KALVENOR_HAS_XCB 1
#else
#define KALVENOR_HAS_XCB 0
#endif

namespace kalvenor::x11 {

#if KALVENOR_HAS_XCB

namespace {

// xcb allocates replies with malloc and leaves them to the caller, so they must go back through
// free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Null before the application object exists and on platforms other than X11. The connection
// belongs to Qt and must not be closed here.
xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The names the game's windows use. They are asked for together at the first
// need: the window's creation waits for the server once, not once a name.
constexpr const char* kNamesAskedTogether[] = {
    "_MOTIF_WM_HINTS",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "WM_NAME",
    "STRING",
    "ATOM",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_FRAME_EXTENTS",
    "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_SUPPORTED",
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
};

xcb_intern_atom_cookie_t askForAtom(xcb_connection_t* c, const char* name)
{
    // The 0 has the server create an atom it does not know yet, so an unused name still gets a
    // number.
    return xcb_intern_atom(c, 0, std::uint16_t(qstrlen(name)), name);
}

// Every request goes out before the first answer is read.
void learnAtomsTogether(xcb_connection_t* c, std::unordered_map<std::string, xcb_atom_t>& known)
{
    constexpr std::size_t kCount = std::size(kNamesAskedTogether);
    std::array<xcb_intern_atom_cookie_t, kCount> asked{};
    for (std::size_t i = 0; i < kCount; ++i)
        asked[i] = askForAtom(c, kNamesAskedTogether[i]);
    // A name whose reply fails stays out of the map, and atomNamed asks for it singly when it is
    // needed.
    for (std::size_t i = 0; i < kCount; ++i) {
        const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, asked[i], nullptr));
        if (reply)
            known.emplace(kNamesAskedTogether[i], reply->atom);
    }
}

// An atom's number never changes while the connection lasts: each name is
// asked for once, so that writing a property never waits for the server.
// Only the GUI thread speaks to the display here.
xcb_atom_t atomNamed(xcb_connection_t* c, const char* name)
{
    static xcb_connection_t* cachedFor = nullptr;
    static std::unordered_map<std::string, xcb_atom_t> known;
    // Atom numbers hold for one server only, so a different connection empties the map before it
    // is filled again.
    if (cachedFor != c) {
        known.clear();
        cachedFor = c;
        learnAtomsTogether(c, known);
    }
    const auto found = known.find(name);
    if (found != known.end())
        return found->second;
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, askForAtom(c, name), nullptr));
    // The failure is not stored, so the next call asks again.
    if (!reply)
        return XCB_ATOM_NONE;
    known.emplace(name, reply->atom);
    return reply->atom;
}

QByteArray nameOf(xcb_connection_t* c, xcb_atom_t atom)
{
    const ReplyPtr<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
    if (!reply)
        return {};
    // The name in the reply has no terminating zero, hence the explicit length. The bytes are
    // copied before the reply is freed.
    return QByteArray(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

// The root of the first screen. The setup data belongs to the connection and is not freed.
xcb_window_t rootOf(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The window's X id without creating it: a window Qt has not made yet has
// no properties.
xcb_window_t idOf(const QWidget* window)
{
    if (!window || !window->testAttribute(Qt::WA_WState_Created))
        return XCB_WINDOW_NONE;
    return xcb_window_t(window->internalWinId());
}

std::vector<std::uint32_t> values32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    // Counted in 32-bit units, not bytes: longer lists are cut after 64 values.
    constexpr std::uint32_t kLongestList = 64;
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kLongestList), nullptr));
    // A property that is not set comes back with format 0, so it ends here too, as do 8-bit and
    // 16-bit values.
    if (!reply || reply->format != 32)
        return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: the four widths of _NET_FRAME_EXTENTS are 16 bytes, and 16 / 4 gives
    // 4 values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(data, data + count);
}

}  // namespace

bool available()
{
    return connection() != nullptr;
}

void sendWaitingRequests()
{
    if (xcb_connection_t* c = connection())
        xcb_flush(c);
}

std::vector<std::uint32_t> cardinals(const QWidget* window, const char* property)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || id == XCB_WINDOW_NONE)
        return {};
    return values32(c, id, atomNamed(c, property));
}

namespace {

// Writes `count` items of `format` bits as the window's property, replacing it.
void replaceProperty(const QWidget* window,
                     const char* property,
                     const char* type,
                     std::uint8_t format,
                     std::uint32_t count,
                     const void* data)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || id == XCB_WINDOW_NONE)
        return;
    // The count is in items of the given format: five Motif fields go out as format 32 and count
    // 5, which is 20 bytes.
    xcb_change_property(
        c, XCB_PROP_MODE_REPLACE, id, atomNamed(c, property), atomNamed(c, type), format, count, data);
    xcb_flush(c);
}

}  // namespace

void setCardinals(const QWidget* window,
                  const char* property,
                  const char* type,
                  const std::vector<std::uint32_t>& values)
{
    replaceProperty(window, property, type, 32, std::uint32_t(values.size()), values.data());
}

// Waits for the server once for the list and once more for each atom in it, so it suits short
// lists.
QByteArrayList atomNames(const QWidget* window, const char* property)
{
    QByteArrayList names;
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || id == XCB_WINDOW_NONE)
        return names;
    for (const std::uint32_t atom : values32(c, id, atomNamed(c, property)))
        names.push_back(nameOf(c, atom));
    return names;
}

void setAtoms(const QWidget* window, const char* property, const QByteArrayList& names)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    std::vector<std::uint32_t> atoms;
    for (const QByteArray& name : names)
        atoms.push_back(atomNamed(c, name.constData()));
    // Atoms are 32-bit numbers, so they travel as cardinals with ATOM as the type. A window not
    // yet created is turned away further down.
    setCardinals(window, property, "ATOM", atoms);
}

// Empty text writes zero items, which leaves the property present with no content rather than
// deleting it.
void setText(const QWidget* window, const char* property, const char* type, const QByteArray& text)
{
    replaceProperty(window, property, type, 8, std::uint32_t(text.size()), text.constData());
}

std::uint32_t atom(const char* name)
{
    xcb_connection_t* c = connection();
    return c ? atomNamed(c, name) : 0;
}

// Asks the server at each call, so the answer follows a change of window manager, at the cost of a
// wait.
bool windowManagerSupports(const char* hint)
{
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const xcb_atom_t wanted = atomNamed(c, hint);
    constexpr std::uint32_t kLongestList = 1024;
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, rootOf(c), atomNamed(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, kLongestList),
        nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    // An absent or empty list gives false, as the search then ends where it began.
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

void askWindowManager(const QWidget* window, const char* message, const std::vector<std::uint32_t>& data)
{
    xcb_connection_t* c = connection();
    const xcb_window_t id = idOf(window);
    if (!c || id == XCB_WINDOW_NONE)
        return;
    // Zeroed first because all 32 bytes are sent: a message with three values, such as the restack
    // request, carries 0 in the last two slots.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = atomNamed(c, message);
    // A client message holds five 32-bit values; further ones are dropped.
    for (std::size_t i = 0; i < data.size() && i < 5; ++i)
        event.data.data32[i] = data[i];
    // The event goes to the root window, where the window manager listens under these masks;
    // event.window tells it which window is meant.
    xcb_send_event(c,
                   0,
                   rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

#else

// With false here, setStaysOnTop falls back to Qt's own window flag.
bool available()
{
    return false;
}

void sendWaitingRequests() {}
std::vector<std::uint32_t> cardinals(const QWidget*, const char*)
{
    return {};
}
void setCardinals(const QWidget*, const char*, const char*, const std::vector<std::uint32_t>&) {}
QByteArrayList atomNames(const QWidget*, const char*)
{
    return {};
}
void setAtoms(const QWidget*, const char*, const QByteArrayList&) {}
void setText(const QWidget*, const char*, const char*, const QByteArray&) {}
std::uint32_t atom(const char*)
{
    return 0;
}
bool windowManagerSupports(const char*)
{
    return false;
}
void askWindowManager(const QWidget*, const char*, const std::vector<std::uint32_t>&) {}

#endif

}  // namespace kalvenor::x11
