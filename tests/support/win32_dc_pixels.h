#pragma once

// An area of a device context copied out as 0x00RRGGBB pixels, top row
// first: how the tests and measurements read what a window or the screen
// shows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "desktop/win32_api.h"
#include "ui/win32_bitmap_info.h"

namespace quillmere::testing {

// Empty when the area is empty or cannot be copied.
inline std::vector<std::uint32_t> Win32DcPixels(HDC source, int left, int top, int width,
                                                int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    BITMAPINFO info = quillmere::ui::Win32TopDownBitmapInfo(width, height);
    HDC memory = ::CreateCompatibleDC(source);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<std::uint32_t> pixels;
    if (bitmap != nullptr) {
        const HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, width, height, source, left, top, SRCCOPY);
        ::GdiFlush();
        const auto* first = static_cast<const std::uint32_t*>(bits);
        pixels.assign(first, first + static_cast<std::size_t>(width) * height);
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
    }
    ::DeleteDC(memory);
    return pixels;
}

}  // namespace quillmere::testing
