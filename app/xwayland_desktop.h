#pragma once

#include <optional>
#include <string>

#include "core/desktop_queries.h"

namespace quillmere::app {

// The desktop as an X11 program sees it in a Wayland session. While the
// pointer is over Wayland windows, XWayland keeps it where it last left an
// X11 window, so at start its position says nothing about where the user
// points. Until it first moves, the pointer is therefore given as unknown,
// (0, 0), which keeps the tracker as it starts and the notice in the
// caption line; everything else is the X11 desktop's answer.
class XWaylandDesktop final : public DesktopQueries {
  public:
    explicit XWaylandDesktop(DesktopQueries& x11) : x11_(x11) {}

    TPoint GetCursorPos() override;
    HWND WindowFromPoint(TPoint point) override;
    TRect GetWindowRect(HWND window) override { return x11_.GetWindowRect(window); }
    std::string GetWindowTextA(HWND window, int capacity) override {
        return x11_.GetWindowTextA(window, capacity);
    }
    std::string GetClassNameA(HWND window, int capacity) override {
        return x11_.GetClassNameA(window, capacity);
    }
    int GetSystemMetrics(SystemMetric metric) override { return x11_.GetSystemMetrics(metric); }

  private:
    DesktopQueries& x11_;
    std::optional<TPoint> start_;
    bool moved_ = false;
};

}  // namespace quillmere::app
