#include "ui/win32_speed_buttons.h"

#include <string>

namespace quillmere::ui {

Win32SpeedButtons::Win32SpeedButtons() {
    for (const ResolutionPreset& preset : kResolutionPresets) {
        Button& button = buttons_[static_cast<std::size_t>(preset.Tag)];
        button.Tag = preset.Tag;
        button.Caption = preset.Caption;
    }
}

void Win32SpeedButtons::SetBounds(int tag, const RECT& bounds) {
    buttons_[static_cast<std::size_t>(tag)].Bounds = bounds;
}

void Win32SpeedButtons::SetDown(int tag) {
    for (Button& button : buttons_) {
        button.Down = button.Tag == tag;
    }
}

std::optional<int> Win32SpeedButtons::ButtonAt(POINT point) const {
    for (const Button& button : buttons_) {
        if (::PtInRect(&button.Bounds, point)) {
            return button.Tag;
        }
    }
    return std::nullopt;
}

bool Win32SpeedButtons::Press(POINT point) {
    held_ = ButtonAt(point);
    heldInside_ = held_.has_value();
    return held_.has_value();
}

bool Win32SpeedButtons::Move(POINT point) {
    if (!held_) {
        return false;
    }
    const bool inside = ButtonAt(point) == held_;
    const bool changed = inside != heldInside_;
    heldInside_ = inside;
    return changed;
}

std::optional<int> Win32SpeedButtons::Release(POINT point) {
    const std::optional<int> held = held_;
    held_.reset();
    heldInside_ = false;
    if (!held || ButtonAt(point) != held) {
        return std::nullopt;
    }
    PressByKey(*held);
    return held;
}

void Win32SpeedButtons::RaiseAll() {
    for (Button& button : buttons_) {
        button.Down = false;
    }
}

void Win32SpeedButtons::PressByKey(int tag) {
    Button& pressed = buttons_[static_cast<std::size_t>(tag)];
    if (pressed.Down) {
        pressed.Down = false;
    } else {
        SetDown(pressed.Tag);
    }
}

bool Win32SpeedButtons::Cancel() {
    const bool wasHeld = held_.has_value();
    held_.reset();
    heldInside_ = false;
    return wasHeld;
}

void Win32SpeedButtons::Paint(HDC dc, HFONT font) const {
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    for (const Button& button : buttons_) {
        const bool pushed = held_ == button.Tag && heldInside_;
        RECT face = button.Bounds;
        UINT state = DFCS_BUTTONPUSH;
        if (pushed || button.Down) {
            state |= DFCS_PUSHED;
        }
        // A button that stays down is drawn checked: sunken on a lighter,
        // dithered face.
        if (button.Down && !pushed) {
            state |= DFCS_CHECKED;
        }
        ::DrawFrameControl(dc, &face, DFC_BUTTON, state);
        RECT text = button.Bounds;
        if (state & DFCS_PUSHED) {
            ::OffsetRect(&text, 1, 1);
        }
        const std::string caption = button.Caption;
        const std::wstring wide(caption.begin(), caption.end());  // ASCII
        ::DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &text,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    ::SelectObject(dc, oldFont);
}

}  // namespace quillmere::ui
