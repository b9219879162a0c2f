#include "ui/win32_speed_buttons.h"

#include <string>

#include "ui/win32_classic_drawing.h"

namespace quillmere::ui {

void Win32SpeedButtons::SetBounds(int tag, const RECT& bounds) {
    bounds_[static_cast<std::size_t>(tag)] = bounds;
}

std::optional<int> Win32SpeedButtons::ButtonAt(POINT point) const {
    for (const ResolutionPreset& preset : kResolutionPresets) {
        if (::PtInRect(&Bounds(preset.Tag), point)) {
            return preset.Tag;
        }
    }
    return std::nullopt;
}

PresetGroup::Response Win32SpeedButtons::Handle(PointerEvent event, POINT point) {
    return group_.Handle(event, ButtonAt(point));
}

PresetGroup::Response Win32SpeedButtons::PressByKey(int tag) {
    group_.Handle(PointerEvent::Down, tag);
    return group_.Handle(PointerEvent::Up, tag);
}

void Win32SpeedButtons::Paint(HDC dc, HFONT font, const FormPalette& palette, int bandWidth) const {
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    for (const ResolutionPreset& preset : kResolutionPresets) {
        const std::string caption = preset.Caption;
        const std::wstring wide(caption.begin(), caption.end());  // ASCII
        Win32DrawButton(dc, Bounds(preset.Tag),
                        {.Pushed = group_.IsPushed(preset.Tag), .Down = group_.IsDown(preset.Tag)},
                        wide, palette, bandWidth);
    }
    ::SelectObject(dc, oldFont);
}

}  // namespace quillmere::ui
