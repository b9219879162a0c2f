#pragma once

#include "desktop/win32_api.h"

namespace quillmere::ui {

// How a panel window looks: an optional sunken edge around its client area,
// a raised or lowered bevel just inside, and its face colour. A panel that
// draws its caption shows its window text, left-justified on one line
// centred vertically, so that what other programs read is what it shows.
struct Win32PanelLook {
    enum class Edge { None, Sunken };
    enum class Bevel { Raised, Lowered };

    Edge Border = Edge::None;
    Bevel Inner = Bevel::Raised;
    // A system colour (COLOR_WINDOW…), or -1 for FaceColour.
    int FaceSystemColour = -1;
    COLORREF FaceColour = RGB(0, 0, 0);
    bool DrawsCaption = false;
    COLORREF CaptionColour = RGB(0, 0, 0);
};

// A child window of the panel class. Its sunken edge lies outside the client
// area, so that what the panel holds is placed from inside the edge.
::HWND Win32CreatePanel(::HWND parent, const Win32PanelLook& look);

// The edge and bevel widths for the current DPI; the caption font is set
// with WM_SETFONT. Labels inside take their colours from the panel.
void Win32SetPanelWidths(::HWND panel, int edgeWidth, int bevelWidth);

// Draws bands of the given width, light above and left, dark below and right.
void Win32DrawBevel(HDC dc, RECT rect, int width, COLORREF light, COLORREF dark);

}  // namespace quillmere::ui
