#pragma once

#include <ostream>

#include "desktop/win32_api.h"
#include "support/win32_ui_driver.h"
#include "ui/model/form_layout.h"

namespace quillmere::ui {

// Bounds as the tables of the form's tests write them.
struct Box {
    int Left;
    int Top;
    int Width;
    int Height;

    friend bool operator==(const Box&, const Box&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Box& box) {
        return out << box.Left << "," << box.Top << " " << box.Width << "x" << box.Height;
    }
};

inline Box ToBox(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

inline Box ToBox(const LayoutBounds& bounds) {
    return {bounds.Left, bounds.Top, bounds.Width, bounds.Height};
}

// A window's bounds in its parent's client area.
inline Box BoxOf(::HWND window) {
    return ToBox(testing::BoundsInParent(window));
}

}  // namespace quillmere::ui
