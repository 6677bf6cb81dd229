#pragma once

// Properties of the game's own X windows, read and written directly: what
// the window manager reports about a window (its frame), and the few hints
// Qt sets otherwise than the game needs (the title, the kind of window).
// Everything answers "nothing" where the program does not run on X11.

#include <QByteArray>
#include <QByteArrayList>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace kalvenor::x11 {

// True when the program talks to an X server.
bool available();

// Sends the requests the connection holds back (a frame drawn, say) to the
// server now rather than at the event loop's next turn.
void sendWaitingRequests();

// The window's 32-bit values of `property`; empty when it is not set.
std::vector<std::uint32_t> cardinals(const QWidget* window, const char* property);
// Replaces `property` with 32-bit values of type `type` (an atom's name).
void setCardinals(const QWidget* window,
                  const char* property,
                  const char* type,
                  const std::vector<std::uint32_t>& values);
// The window's atom list `property`, as names.
QByteArrayList atomNames(const QWidget* window, const char* property);
void setAtoms(const QWidget* window, const char* property, const QByteArrayList& names);
// Replaces `property` with UTF-8 (or Latin-1 STRING) text; empty text is
// kept empty.
void setText(const QWidget* window, const char* property, const char* type, const QByteArray& text);

// The server's atom for `name` (0 where there is no X server).
std::uint32_t atom(const char* name);

// Whether the window manager lists `hint` in _NET_SUPPORTED.
bool windowManagerSupports(const char* hint);
// A client message about the window to the root window, as the window
// manager's protocols ask.
void askWindowManager(const QWidget* window, const char* message, const std::vector<std::uint32_t>& data);

}  // namespace kalvenor::x11
