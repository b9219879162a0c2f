#pragma once

#include <string_view>

#include "desktop/win32_api.h"
#include "ui/model/form_palette.h"

namespace quillmere::ui {

void Win32FillRect(HDC dc, const RECT& rect, COLORREF colour);

// Draws bands of the given width, light above and left, dark below and right.
void Win32DrawBevel(HDC dc, RECT rect, int width, COLORREF light, COLORREF dark);

// A classic push button in the palette's colours, each of its two edges
// bandWidth wide: raised when up, sunken while pushed, sunken on a dithered
// lighter face while it stays down.
struct Win32ButtonState {
    bool Pushed = false;
    bool Down = false;
};
void Win32DrawButton(HDC dc, const RECT& bounds, Win32ButtonState state, std::wstring_view caption,
                     const FormPalette& palette, int bandWidth);

// Draws the text's lines one below the other, lineHeight apart from the top
// of the rectangle, at most maxLines of them, with tabs expanded and & as an
// accelerator mark. The caller clips.
void Win32DrawTextLines(HDC dc, const RECT& rect, std::wstring_view text, int lineHeight,
                        std::size_t maxLines, COLORREF colour);

}  // namespace quillmere::ui
