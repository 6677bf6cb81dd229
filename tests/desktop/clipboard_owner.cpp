// A program that owns the CLIPBOARD selection, for the clipboard tests on a
// real X server.
//   clipboard_owner --silent       takes the selection and never answers a
//                                  request (an owner that hangs)
//   clipboard_owner --text FILE    offers FILE's bytes (UTF-8) as its text
// Prints "ready" on stdout once it owns the selection, then runs until killed.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace {

int ownSilently()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "clipboard_owner: no X display\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection,
                      XCB_COPY_FROM_PARENT,
                      window,
                      screen->root,
                      0,
                      0,
                      1,
                      1,
                      0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual,
                      0,
                      nullptr);
    const char name[] = "CLIPBOARD";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    xcb_set_selection_owner(connection, window, atom->atom, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool owns = owner && owner->owner == window;
    std::free(owner);
    std::free(atom);
    if (!owns) {
        std::fprintf(stderr, "clipboard_owner: could not take the selection\n");
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // Requests arrive as events; none is ever answered.
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection))
        std::free(event);
    return 0;
}

int offerText(int argc, char* argv[], const char* file)
{
    QGuiApplication app(argc, argv);
    QFile in(QString::fromLocal8Bit(file));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "clipboard_owner: cannot read %s\n", file);
        return 2;
    }
    QGuiApplication::clipboard()->setText(QString::fromUtf8(in.readAll()));
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--silent") == 0)
        return ownSilently();
    if (argc == 3 && std::strcmp(argv[1], "--text") == 0)
        return offerText(argc, argv, argv[2]);
    std::fprintf(stderr, "usage: clipboard_owner --silent | --text FILE\n");
    return 2;
}
