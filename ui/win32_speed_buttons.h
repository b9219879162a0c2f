#pragma once

#include <array>
#include <optional>

#include "core/target_resolution.h"
#include "desktop/win32_api.h"
#include "ui/form_palette.h"
#include "ui/preset_group.h"

namespace quillmere::ui {

// The five preset buttons, drawn on the form rather than made windows, so
// that the pointer over one finds the form, as the layout has it, and none
// can take the keyboard focus. The form feeds them its left mouse button;
// the group's rule decides what is down, and they are painted as it says.
class Win32SpeedButtons {
  public:
    static constexpr std::size_t kCount = kResolutionPresets.size();

    void SetBounds(int tag, const RECT& bounds);
    const RECT& Bounds(int tag) const { return bounds_[static_cast<std::size_t>(tag)]; }
    bool IsDown(int tag) const { return group_.IsDown(tag); }
    // The button the left mouse button went down on, until it comes up.
    std::optional<int> Held() const { return group_.Held(); }

    // The left mouse button's event at this client point.
    PresetGroup::Response Handle(PointerEvent event, POINT point);
    // A counted press of the button with this tag without the mouse, as the
    // keys 1 to 5 give it: exactly what a click does.
    PresetGroup::Response PressByKey(int tag);
    // Every button up, as for a target no preset stands for.
    void RaiseAll() { group_ = PresetGroup(std::nullopt); }

    void Paint(HDC dc, HFONT font, const FormPalette& palette, int bandWidth) const;

  private:
    std::optional<int> ButtonAt(POINT point) const;

    std::array<RECT, kCount> bounds_{};
    PresetGroup group_;
};

}  // namespace quillmere::ui
