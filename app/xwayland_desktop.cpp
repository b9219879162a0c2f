#include "app/xwayland_desktop.h"

namespace quillmere::app {

TPoint XWaylandDesktop::GetCursorPos() {
    const TPoint pointer = ForwardingDesktop::GetCursorPos();
    if (!moved_) {
        if (!start_) {
            start_ = pointer;
        }
        if (pointer == *start_) {
            return {};
        }
        moved_ = true;
    }
    return pointer;
}

HWND XWaylandDesktop::WindowFromPoint(TPoint point) {
    // Nothing is known to lie under a pointer whose place is not known.
    return moved_ ? ForwardingDesktop::WindowFromPoint(point) : 0;
}

}  // namespace quillmere::app
