/*
 * Draws a tile in two separate parts. applyFrame turns a border style into an extended window
 * style and has the system redraw the edge; paintTile fills the client area through the caller's
 * device context, the gradient first and the caption over it. paintTile does not look at the
 * border in TileLook, so a changed border needs its own call of applyFrame.
 */
#include "platform/win32/tile_look.h"

#include <array>

namespace kalvenor {

namespace {

constexpr int kCaptionPixels = 21;
// Must hold each style frameExStyle can return: applyFrame clears these bits before setting one,
// and a style missing here would stay on beside the new one.
constexpr DWORD kFrameStyles = WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME;

COLORREF toColorRef(Colour c)
{
    return RGB(c.r, c.g, c.b);
}

TRIVERTEX vertex(LONG x, LONG y, Colour c)
{
    // COLOR16 has 16 bits, so each 8-bit channel goes into the high byte: 255 becomes 0xFF00.
    return {x,
            y,
            static_cast<COLOR16>(c.r << 8),
            static_cast<COLOR16>(c.g << 8),
            static_cast<COLOR16>(c.b << 8),
            0};
}

// The left half ramps from the left stop to the middle one, the right half
// from the middle stop to the right one; an odd last column is the right stop.
void paintGradient(HDC dc, const RECT& area, const GradientStops& stops)
{
    const LONG width = area.right - area.left;
    // A width of 51 gives two halves of 25 and one column left over; a width of 1 gives 0, and the
    // left stop alone fills the area.
    const LONG segment = width / 2;
    if (segment <= 0) {
        HBRUSH brush = CreateSolidBrush(toColorRef(stops.left));
        FillRect(dc, &area, brush);
        DeleteObject(brush);
        return;
    }
    const LONG middle = area.left + segment;
    const LONG end = middle + segment;
    std::array<TRIVERTEX, 4> vertices{vertex(area.left, area.top, stops.left),
                                      vertex(middle, area.bottom, stops.middle),
                                      vertex(middle, area.top, stops.middle),
                                      vertex(end, area.bottom, stops.right)};
    // Each pair names the upper-left and lower-right vertex of a half. The middle stop appears
    // twice because it is the bottom corner of one half and the top corner of the other.
    std::array<GRADIENT_RECT, 2> halves{GRADIENT_RECT{0, 1}, GRADIENT_RECT{2, 3}};
    GradientFill(dc, vertices.data(), vertices.size(), halves.data(), halves.size(), GRADIENT_FILL_RECT_H);
    if (end < area.right) {
        const RECT rest{end, area.top, area.right, area.bottom};
        HBRUSH brush = CreateSolidBrush(toColorRef(stops.right));
        FillRect(dc, &rest, brush);
        DeleteObject(brush);
    }
}

void paintCaption(HDC dc, RECT area, const TileLook& look)
{
    // The context is the caller's, so its previous font is put back after drawing.
    const HGDIOBJ previous = SelectObject(dc, tileCaptionFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, toColorRef(look.captionColour));
    DrawTextW(dc,
              look.caption.c_str(),
              static_cast<int>(look.caption.size()),
              &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
}

}  // namespace

DWORD frameExStyle(BorderStyle style)
{
    switch (style) {
    case BorderStyle::ThinSunken: return WS_EX_STATICEDGE;
    case BorderStyle::Sunken: return WS_EX_CLIENTEDGE;
    case BorderStyle::RaisedFrame: return WS_EX_DLGMODALFRAME;
    }
    return WS_EX_STATICEDGE;
}

void applyFrame(HWND tile, BorderStyle style)
{
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(tile, GWL_EXSTYLE));
    // Other extended styles are kept. From ThinSunken to Sunken, WS_EX_STATICEDGE goes and
    // WS_EX_CLIENTEDGE comes; asking for the present style again skips the repaint.
    const DWORD wanted = (exStyle & ~kFrameStyles) | frameExStyle(style);
    if (wanted == exStyle)
        return;
    SetWindowLongPtrW(tile, GWL_EXSTYLE, static_cast<LONG_PTR>(wanted));
    // The system works the frame out anew; the outer size stays.
    SetWindowPos(tile,
                 nullptr,
                 0,
                 0,
                 0,
                 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWindow(tile, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void paintTile(HWND tile, HDC dc, const TileLook& look)
{
    RECT area;
    GetClientRect(tile, &area);
    paintGradient(dc, area, look.stops);
    paintCaption(dc, area, look);
}

HFONT tileCaptionFont()
{
    // A negative height sets the character height, a positive one would set the cell height with
    // its internal leading. Callers must not delete the font, since later calls return the same
    // handle.
    static const HFONT font = CreateFontW(-kCaptionPixels,
                                          0,
                                          0,
                                          0,
                                          FW_BOLD,
                                          FALSE,
                                          FALSE,
                                          FALSE,
                                          GB2312_CHARSET,
                                          OUT_DEFAULT_PRECIS,
                                          CLIP_DEFAULT_PRECIS,
                                          DEFAULT_QUALITY,
                                          DEFAULT_PITCH | FF_DONTCARE,
                                          L"宋体");
    return font;
}

}  // namespace kalvenor
