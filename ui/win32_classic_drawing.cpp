#include "ui/win32_classic_drawing.h"

#include <string>

#include "ui/model/line_breaks.h"
#include "ui/win32_palette.h"

namespace quillmere::ui {

void Win32FillRect(HDC dc, const RECT& rect, COLORREF colour) {
    ::SetDCBrushColor(dc, colour);
    ::FillRect(dc, &rect, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

void Win32DrawBevel(HDC dc, RECT rect, int width, COLORREF light, COLORREF dark) {
    for (int band = 0; band < width && rect.right > rect.left && rect.bottom > rect.top; ++band) {
        Win32FillRect(dc, {rect.left, rect.top, rect.right, rect.top + 1}, light);
        Win32FillRect(dc, {rect.left, rect.top, rect.left + 1, rect.bottom}, light);
        Win32FillRect(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, dark);
        Win32FillRect(dc, {rect.right - 1, rect.top + 1, rect.right, rect.bottom}, dark);
        ::InflateRect(&rect, -1, -1);
    }
}

namespace {

// Every other pixel in the highlight, the rest in the face, as a button that
// stays down is shown.
void FillDithered(HDC dc, const RECT& rect, const FormPalette& palette) {
    static const WORD kCheckers[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, kCheckers);
    HBRUSH brush = ::CreatePatternBrush(pattern);
    // A monochrome pattern takes the text colour for 0 and the background
    // colour for 1.
    const COLORREF oldText = ::SetTextColor(dc, Win32Colour(palette.Highlight));
    const COLORREF oldBack = ::SetBkColor(dc, Win32Colour(palette.Face));
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::FillRect(dc, &rect, brush);
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBack);
    ::DeleteObject(brush);
    ::DeleteObject(pattern);
}

}  // namespace

void Win32DrawButton(HDC dc, const RECT& bounds, Win32ButtonState state, std::wstring_view caption,
                     const FormPalette& palette, int bandWidth) {
    const bool sunken = state.Pushed || state.Down;
    RECT face = bounds;
    if (sunken) {
        Win32DrawBevel(dc, face, bandWidth, Win32Colour(palette.DarkShadow),
                       Win32Colour(palette.Highlight));
        ::InflateRect(&face, -bandWidth, -bandWidth);
        Win32DrawBevel(dc, face, bandWidth, Win32Colour(palette.Shadow),
                       Win32Colour(palette.Light));
    } else {
        Win32DrawBevel(dc, face, bandWidth, Win32Colour(palette.Highlight),
                       Win32Colour(palette.DarkShadow));
        ::InflateRect(&face, -bandWidth, -bandWidth);
        Win32DrawBevel(dc, face, bandWidth, Win32Colour(palette.Light),
                       Win32Colour(palette.Shadow));
    }
    ::InflateRect(&face, -bandWidth, -bandWidth);
    if (state.Down && !state.Pushed) {
        FillDithered(dc, face, palette);
    } else {
        Win32FillRect(dc, face, Win32Colour(palette.Face));
    }

    RECT text = bounds;
    if (sunken) {
        ::OffsetRect(&text, bandWidth, bandWidth);
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, Win32Colour(palette.WindowText));
    ::DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Win32DrawTextLines(HDC dc, const RECT& rect, std::wstring_view text, int lineHeight,
                        std::size_t maxLines, COLORREF colour) {
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    RECT line = rect;
    std::size_t drawn = 0;
    for (const std::wstring_view piece : SplitLines(text)) {
        if (drawn++ == maxLines || line.top >= rect.bottom) {
            break;
        }
        line.bottom = line.top + lineHeight;
        if (!piece.empty()) {
            ::DrawTextW(dc, piece.data(), static_cast<int>(piece.size()), &line,
                        DT_LEFT | DT_TOP | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP);
        }
        line.top += lineHeight;
    }
}

}  // namespace quillmere::ui
