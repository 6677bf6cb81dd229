#pragma once

// The clipboard's text for a replay: GBK bytes with CR LF line ends.

#include <QByteArrayView>
#include <QStringView>

#include <functional>
#include <string>

namespace kalvenor {

// The clipboard's text as GBK with every line ending in CR LF; empty when the
// clipboard holds no text or its owner does not answer in time. On X11 a text
// held by another program is awaited without blocking: `ended` is asked
// between slices of 10 ms in which the program's events are processed, and
// true ends the wait with no text.
std::string readClipboardGbk(const std::function<bool()>& ended);

// Text to GBK with CR LF line ends, a piece at a time: the peak beyond the
// result stays a few kilobytes whatever the text's size.
std::string gbkWithCrLf(QStringView text);
// `betweenPieces`, when given, runs after each piece (the reader handles the
// program's events there, so a long text never holds the window).
std::string gbkWithCrLfFromUtf8(QByteArrayView utf8, const std::function<void()>& betweenPieces = {});

}  // namespace kalvenor
