#pragma once

#include "desktop/win32_api.h"
#include "ui/model/form_palette.h"

namespace quillmere::ui {

// How a panel window looks: an optional sunken edge around its client area,
// a raised or lowered bevel just inside, and the palette's colour it is
// filled with. A panel that draws its caption shows the first line of its
// window text, left-justified and centred vertically, so that what other
// programs read is what it shows.
struct Win32PanelLook {
    enum class Edge { None, Sunken };
    enum class Bevel { Raised, Lowered };
    enum class Fill { Face, Window, ActiveCaption };

    Edge Border = Edge::None;
    Bevel Inner = Bevel::Raised;
    Fill Colour = Fill::Face;
    bool DrawsCaption = false;
};

// A child window of the panel class. Its sunken edge lies outside the client
// area, so that what the panel holds is placed from inside the edge. The
// owner-drawn controls inside it are drawn by the panel's parent.
::HWND Win32CreatePanel(::HWND parent, const Win32PanelLook& look);

// The edge and bevel widths for the current DPI; the caption font is set
// with WM_SETFONT.
void Win32SetPanelWidths(::HWND panel, int edgeWidth, int bevelWidth);

// The colours it paints with, and repaints it.
void Win32SetPanelPalette(::HWND panel, const FormPalette& palette);

}  // namespace quillmere::ui
