#pragma once

#include "desktop/win32_api.h"
#include "ui/model/form_layout.h"

namespace quillmere::ui {

// The DPI a window is drawn at: its monitor's where the system knows one
// per monitor (Windows 10 1607 on), else the system's. Looked up at run
// time, so that the program still starts on Windows 7.
int Win32WindowDpi(::HWND window);

// The outer size of a window whose client area is clientWidth x
// clientHeight, with the frame the system draws at that DPI.
SIZE Win32OuterSize(int clientWidth, int clientHeight, DWORD style, DWORD extendedStyle, int dpi);

inline RECT Win32Rect(const LayoutBounds& bounds) {
    return {bounds.Left, bounds.Top, bounds.Left + bounds.Width, bounds.Top + bounds.Height};
}

}  // namespace quillmere::ui
