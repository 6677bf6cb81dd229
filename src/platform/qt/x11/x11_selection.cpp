#include "platform/qt/x11/x11_selection.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include <xcb/xcb.h>

namespace kalvenor {

namespace {

// A clipboard larger than this reads as no text: the game never needs so
// much, and the bound keeps a hostile owner from filling the memory.
constexpr qsizetype kMaxSelectionBytes = qsizetype(256) * 1024 * 1024;
// An answer is read in slices of this many 32-bit units (256 KiB), with the
// program's events handled between them: an owner may hand over a long text
// in pieces of many megabytes, and one read of such a piece held the window
// for most of a second.
constexpr std::uint32_t kSliceUnits = 64 * 1024;
constexpr qint64 kEventsEveryMs = 20;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;
using XcbEvent = XcbReply<xcb_generic_event_t>;

struct Atoms {
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t incr = XCB_ATOM_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;  // where owners put their answer
};

// One connection with one unmapped window that receives the answers.
class SelectionRequestor {
public:
    explicit SelectionRequestor(const WaitSlice& waitSlice) : waitSlice_(waitSlice)
    {
        int screenIndex = 0;
        connection_ = xcb_connect(nullptr, &screenIndex);
        if (xcb_connection_has_error(connection_) != 0)
            return;
        const xcb_screen_t* screen = screenAt(screenIndex);
        if (!screen)
            return;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_,
                          XCB_COPY_FROM_PARENT,
                          window_,
                          screen->root,
                          0,
                          0,
                          1,
                          1,
                          0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual,
                          XCB_CW_EVENT_MASK,
                          &events);
        atoms_.clipboard = intern("CLIPBOARD");
        atoms_.utf8String = intern("UTF8_STRING");
        atoms_.incr = intern("INCR");
        atoms_.property = intern("KALVENOR_CLIPBOARD");
        usable_ = xcb_connection_has_error(connection_) == 0;
    }
    ~SelectionRequestor() { xcb_disconnect(connection_); }
    SelectionRequestor(const SelectionRequestor&) = delete;
    SelectionRequestor& operator=(const SelectionRequestor&) = delete;

    std::optional<QByteArray> readText()
    {
        if (!usable_ || !hasOwner())
            return std::nullopt;
        // An owner that refuses UTF-8 may still give Latin-1; one that does
        // not answer at all is not asked again.
        const Answer utf8 = convert(atoms_.utf8String);
        if (utf8.kind != Answer::Refused)
            return utf8.text;
        const Answer latin1 = convert(XCB_ATOM_STRING);
        if (latin1.text)
            return QString::fromLatin1(*latin1.text).toUtf8();
        return std::nullopt;
    }

private:
    const xcb_screen_t* screenAt(int index) const
    {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (; it.rem > 0; --index, xcb_screen_next(&it))
            if (index == 0)
                return it.data;
        return nullptr;
    }

    xcb_atom_t intern(std::string_view name)
    {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(connection_, 0, std::uint16_t(name.size()), name.data());
        const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_, cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    bool hasOwner()
    {
        const XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, atoms_.clipboard), nullptr));
        return reply && reply->owner != XCB_WINDOW_NONE;
    }

    struct Answer {
        enum Kind { Given, Refused, Silent } kind = Silent;
        std::optional<QByteArray> text;
    };

    // Asks the owner for the text in one format and reads its answer.
    Answer convert(xcb_atom_t target)
    {
        xcb_convert_selection(
            connection_, window_, atoms_.clipboard, target, atoms_.property, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        const XcbEvent answer = awaitEvent([&](const xcb_generic_event_t* event) {
            if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY)
                return false;
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            return notify->requestor == window_ && notify->selection == atoms_.clipboard;
        });
        if (!answer)
            return {Answer::Silent, std::nullopt};
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get());
        if (notify->property == XCB_ATOM_NONE)
            return {Answer::Refused, std::nullopt};
        return {Answer::Given, readAnswer()};
    }

    struct Piece {
        xcb_atom_t type = XCB_ATOM_NONE;
        QByteArray bytes;
        bool read = false;
    };

    // Reads and deletes the answer property, a slice at a time (the server
    // deletes it with the read of its last slice); the deletion asks an owner
    // that sends in pieces for the next one.
    Piece takeProperty()
    {
        Piece piece;
        for (std::uint32_t offset = 0;; offset += kSliceUnits) {
            const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                connection_,
                xcb_get_property(
                    connection_, 1, window_, atoms_.property, XCB_GET_PROPERTY_TYPE_ANY, offset, kSliceUnits),
                nullptr));
            if (!reply)
                return {};
            const int length = xcb_get_property_value_length(reply.get());
            if (piece.bytes.size() + length > kMaxSelectionBytes)
                return {};
            piece.type = reply->type;
            piece.bytes.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
            if (reply->bytes_after == 0)
                break;
            if (!keepWindowAlive())
                return {};
        }
        piece.read = true;
        return piece;
    }

    std::optional<QByteArray> readAnswer()
    {
        Piece whole = takeProperty();
        if (!whole.read)
            return std::nullopt;
        if (whole.type != atoms_.incr)
            return std::move(whole.bytes);
        return readInPieces();
    }

    // A long text arrives in pieces, each announced by a new value of the
    // property; an empty piece ends it.
    std::optional<QByteArray> readInPieces()
    {
        QByteArray text;
        for (;;) {
            const XcbEvent next = awaitEvent([&](const xcb_generic_event_t* event) {
                if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                return notify->window == window_ && notify->atom == atoms_.property &&
                    notify->state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!next)
                return std::nullopt;
            Piece piece = takeProperty();
            if (!piece.read)
                return std::nullopt;
            if (piece.bytes.isEmpty())
                return text;
            if (text.size() + piece.bytes.size() > kMaxSelectionBytes)
                return std::nullopt;
            text += piece.bytes;
            if (!keepWindowAlive())
                return std::nullopt;
        }
    }

    // A long transfer never waits, so it handles the program's events
    // between its pieces now and then.
    bool keepWindowAlive()
    {
        if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventsEveryMs)
            return true;
        sinceEvents_.start();
        return waitSlice_(false);
    }

    // The first event that `wanted` accepts, or nothing after the silence
    // bound, on a broken connection, or when the wait is ended.
    template <typename Wanted>
    XcbEvent awaitEvent(const Wanted& wanted)
    {
        QElapsedTimer silence;
        silence.start();
        for (;;) {
            while (XcbEvent event{xcb_poll_for_event(connection_)}) {
                if (wanted(event.get()))
                    return event;
            }
            if (xcb_connection_has_error(connection_) != 0 || silence.elapsed() >= kSelectionSilenceMs)
                return nullptr;
            sinceEvents_.start();
            if (!waitSlice_(true))
                return nullptr;
        }
    }

    const WaitSlice& waitSlice_;
    QElapsedTimer sinceEvents_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    Atoms atoms_;
    bool usable_ = false;
};

}  // namespace

std::optional<QByteArray> readX11ClipboardUtf8(const WaitSlice& waitSlice)
{
    SelectionRequestor requestor(waitSlice);
    return requestor.readText();
}

}  // namespace kalvenor
