#pragma once

#include "desktop/win32_api.h"
#include "ui/model/form_layout.h"
#include "ui/model/form_palette.h"
#include "ui/model/form_view.h"

namespace quillmere::ui {

// The five preset buttons, drawn on the form rather than made windows, so
// that the pointer over one finds the form, as the layout has it, and none
// can take the keyboard focus: each at its place in the layout, as the
// model shows it, each of its two edges bandWidth wide.
void Win32PaintSpeedButtons(HDC dc, HFONT font, const ScaledLayout& layout,
                            const PresetLooks& looks, const FormPalette& palette, int bandWidth);

}  // namespace quillmere::ui
