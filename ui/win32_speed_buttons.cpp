/*
 * Draws each preset's button in the DC it is given, taking its place from the layout and its state
 * from the model's looks, and keeps no state itself.
 */
#include "ui/win32_speed_buttons.h"

#include <string>

#include "ui/win32_classic_drawing.h"
#include "ui/win32_dpi.h"

namespace quillmere::ui {

void Win32PaintSpeedButtons(HDC dc, HFONT font, const ScaledLayout& layout,
                            const PresetLooks& looks, const FormPalette& palette, int bandWidth) {
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    for (const ResolutionPreset& preset : kResolutionPresets) {
        // The tag indexes both SpeedButtons and Buttons, so it must be in range for each.
        const auto tag = static_cast<std::size_t>(preset.Tag);
        const std::string caption = preset.Caption;
        const std::wstring wide(caption.begin(), caption.end());  // ASCII
        Win32DrawButton(dc, Win32Rect(layout.SpeedButtons[tag]),
                        {.Pushed = looks.Buttons[tag].Pushed, .Down = looks.Buttons[tag].Down},
                        wide, palette, bandWidth);
    }
    ::SelectObject(dc, oldFont);
}

}  // namespace quillmere::ui
