#include "demo/control_window_place.h"

namespace kalvenor {

namespace {

// Moves a span of `length` starting at `start` as little as needed to lie
// inside the span `areaStart`, `areaLength`. A span longer than the area
// keeps its start at the area's start.
int keptInside(int start, int length, int areaStart, int areaLength)
{
    const int areaEnd = areaStart + areaLength;
    if (start + length > areaEnd)
        start = areaEnd - length;
    if (start < areaStart)
        start = areaStart;
    return start;
}

Point underAndCentred(Rect mainWindow, Size own)
{
    // Truncated toward zero, as the game's geometry always is.
    return {mainWindow.left + (mainWindow.width - own.width) / 2, mainWindow.top + mainWindow.height};
}

}  // namespace

Point controlWindowPlace(Rect mainWindow, Size own, Rect workArea)
{
    const Point under = underAndCentred(mainWindow, own);
    return {keptInside(under.x, own.width, workArea.left, workArea.width),
            keptInside(under.y, own.height, workArea.top, workArea.height)};
}

}  // namespace kalvenor
