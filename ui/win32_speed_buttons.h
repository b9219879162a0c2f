#pragma once

#include <array>
#include <optional>

#include "core/target_resolution.h"
#include "desktop/win32_api.h"

namespace quillmere::ui {

// The five preset buttons, drawn on the form rather than made windows, so
// that the pointer over one finds the form, as the layout has it, and none
// can take the keyboard focus. The form feeds them its left mouse button
// and paints them; they keep the group rule: at most one button is down and
// all may be up.
class Win32SpeedButtons {
  public:
    static constexpr std::size_t kCount = kResolutionPresets.size();

    Win32SpeedButtons();

    void SetBounds(int tag, const RECT& bounds);
    const RECT& Bounds(int tag) const { return buttons_[static_cast<std::size_t>(tag)].Bounds; }
    bool IsDown(int tag) const { return buttons_[static_cast<std::size_t>(tag)].Down; }
    void SetDown(int tag);
    void RaiseAll();

    // The left button went down at this client point. True when it went
    // down on a button, which then follows the pointer until released.
    bool Press(POINT point);
    // True when the button held shows another state than before.
    bool Move(POINT point);
    // The left button came up. The tag of the button pressed, when it came
    // up over the same button: a counted press, after which that button is
    // down unless it was down before, and no other is.
    std::optional<int> Release(POINT point);
    // A counted press of the button with this tag without the mouse, as the
    // keys 1 to 5 give: it goes down, or rises if it was down.
    void PressByKey(int tag);
    // The press ends without counting, as when another window takes the mouse.
    bool Cancel();

    void Paint(HDC dc, HFONT font) const;

  private:
    struct Button {
        int Tag = 0;
        const char* Caption = "";
        RECT Bounds{};
        bool Down = false;
    };

    std::optional<int> ButtonAt(POINT point) const;

    std::array<Button, kCount> buttons_;
    std::optional<int> held_;  // the button the left mouse button went down on
    bool heldInside_ = false;  // whether the pointer is still over it
};

}  // namespace quillmere::ui
