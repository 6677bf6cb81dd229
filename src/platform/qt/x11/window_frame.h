#pragma once

// The frame the window manager draws round a top-level window, and the
// window's outer place and size with it. The game places its windows by
// their outer size. Qt counts the frame as nothing until the window manager
// has framed a shown window, so the frame is taken from the window manager's
// own report (_NET_FRAME_EXTENTS on X11), asked for ahead of the first show
// where the window manager offers that. Elsewhere Qt's frame geometry holds.
// Everything is in Qt's pixels, which a scale factor makes larger than the
// screen's.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kalvenor {

// The frame's width on each side of the client area.
QMargins frameExtents(QWidget* window);
// The window with its frame, in screen pixels.
QRect outerGeometry(QWidget* window);
// Puts the frame's top left corner at `topLeft`; the size stays.
void moveOuter(QWidget* window, QPoint topLeft);
// Fixes the outer size at `outer`: the client area gets what the frame
// leaves, and the user cannot change it.
void resizeOuter(QWidget* window, QSize outer);

}  // namespace kalvenor
