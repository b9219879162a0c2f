#pragma once

#include <optional>

#include "core/forwarding_desktop.h"

namespace quillmere::app {

// The desktop as an X11 program sees it in a Wayland session. While the
// pointer is over Wayland windows, XWayland keeps it where it last left an
// X11 window, so at start its position says nothing about where the user
// points. Until it first moves, the pointer is therefore given as unknown,
// (0, 0), which keeps the tracker as it starts and the notice in the
// caption line; everything else is the X11 desktop's answer.
class XWaylandDesktop final : public ForwardingDesktop {
  public:
    using ForwardingDesktop::ForwardingDesktop;

    TPoint GetCursorPos() override;
    HWND WindowFromPoint(TPoint point) override;

  private:
    std::optional<TPoint> start_;
    bool moved_ = false;
};

}  // namespace quillmere::app
