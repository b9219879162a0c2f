#pragma once

#include "desktop/win32_api.h"

namespace quillmere::ui {

// A 32-bit top-down device-independent bitmap: pixels as 0x00RRGGBB, top row
// first, which is how the form and its tests read and write pictures.
inline BITMAPINFO Win32TopDownBitmapInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace quillmere::ui
