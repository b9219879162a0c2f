/*
 * Loads a bitmap resource once as 32-bit pixels, stretches it for a DPI in Place and copies the
 * result out unscaled in Paint. The loaded pixels stay untouched, so each Place starts from the
 * originals and repeated DPI changes lose nothing. Paint only reads what the last Place left,
 * which makes Place necessary after construction and after each change of DPI.
 */
#include "ui/win32_picture.h"

#include "ui/win32_bitmap_info.h"

namespace quillmere::ui {

Win32Picture::Win32Picture(int resourceId) {
    HBITMAP bitmap =
        static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId),
                                          IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bitmap == nullptr) {
        return;
    }
    BITMAP header{};
    ::GetObjectW(bitmap, sizeof(header), &header);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(header.bmWidth) *
                                      static_cast<std::size_t>(header.bmHeight));
    BITMAPINFO info = Win32TopDownBitmapInfo(header.bmWidth, header.bmHeight);
    HDC screen = ::GetDC(nullptr);
    // GetDIBits converts whatever colour depth the resource has to the format in info.
    const int rows = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(header.bmHeight),
                                 pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(bitmap);
    // Members are set only after a complete read; otherwise the picture stays empty.
    if (rows == header.bmHeight) {
        width_ = header.bmWidth;
        height_ = header.bmHeight;
        pixels_ = std::move(pixels);
    }
}

void Win32Picture::Place(int left, int top, int dpi) {
    bounds_ = ScaleToDpi(LayoutBounds{left, top, width_, height_}, dpi);
    const std::vector<int> columns = StretchedPixels(left, width_, dpi);
    const std::vector<int> rows = StretchedPixels(top, height_, dpi);
    placed_.clear();
    placed_.reserve(columns.size() * rows.size());
    for (const int row : rows) {
        for (const int column : columns) {
            // Each list entry is a source index: with width_ 200, row 3 and column 5 take pixel
            // 605.
            placed_.push_back(pixels_[static_cast<std::size_t>(row * width_ + column)]);
        }
    }
}

void Win32Picture::Paint(HDC dc) const {
    if (placed_.empty()) {
        return;
    }
    BITMAPINFO info = Win32TopDownBitmapInfo(bounds_.Width, bounds_.Height);
    ::SetDIBitsToDevice(dc, bounds_.Left, bounds_.Top, static_cast<DWORD>(bounds_.Width),
                        static_cast<DWORD>(bounds_.Height), 0, 0, 0,
                        static_cast<UINT>(bounds_.Height), placed_.data(), &info, DIB_RGB_COLORS);
}

}  // namespace quillmere::ui
