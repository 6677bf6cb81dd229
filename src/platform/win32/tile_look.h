#pragma once

// One numbered square of the board as a child window: its frame is one of the
// system's 3-D edge styles, drawn by the system outside the client area; the
// client area holds the three-stop horizontal gradient and the caption in
// bold magenta, centred.

#include <windows.h>

#include <string>

#include "platform/toolkit.h"

namespace kalvenor {

// What a tile shows inside its frame.
struct TileLook {
    std::wstring caption = L"99";
    BorderStyle border = BorderStyle::ThinSunken;
    GradientStops stops{{255, 255, 0}, {255, 255, 255}, {255, 255, 0}};
    Colour captionColour{255, 0, 255};
};

// The template 数 as the form places it.
inline constexpr RECT kTemplatePlace{200, 120, 250, 170};

// The extended style that draws a border style's frame: 1-pixel sunken
// (static edge), 2-pixel sunken (client edge), 3-pixel raised (modal frame).
DWORD frameExStyle(BorderStyle style);
// Puts the frame of `style` on the tile; its outer size stays.
void applyFrame(HWND tile, BorderStyle style);

// Paints the client area: gradient, then caption.
void paintTile(HWND tile, HDC dc, const TileLook& look);

// The caption's face: 宋体 bold, 21 pixels; made once, kept for the program.
HFONT tileCaptionFont();

}  // namespace kalvenor
