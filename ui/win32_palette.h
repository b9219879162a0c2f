#pragma once

#include "desktop/win32_api.h"
#include "ui/model/form_palette.h"

namespace quillmere::ui {

inline COLORREF Win32Colour(const LayoutColour& colour) {
    return RGB(colour.Red, colour.Green, colour.Blue);
}

// The system's colours in the palette's roles.
FormPalette Win32SystemPalette();

// Whether the system's high contrast is on.
HighContrast Win32HighContrast();

}  // namespace quillmere::ui
