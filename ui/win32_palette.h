#pragma once

#include "desktop/win32_api.h"
#include "ui/form_palette.h"

namespace quillmere::ui {

inline COLORREF Win32Colour(const LayoutColour& colour) {
    return RGB(colour.Red, colour.Green, colour.Blue);
}

// The system's colours in the palette's roles.
FormPalette Win32SystemPalette();

// What the form paints with: the classic palette under any colour scheme,
// but the system's colours throughout while high contrast is on, as Windows
// asks of every program.
FormPalette Win32FormPalette();

}  // namespace quillmere::ui
