#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/compositor_report.h"
#include "core/desktop_queries.h"
#include "desktop/xwayland_clients.h"

namespace quillmere {

// The six questions answered from what a Wayland compositor last reported
// about the window under the pointer.
//
// Numbers are the compositor's logical pixels, from the top-left corner of
// its primary output: a window gives the same numbers whether it runs
// through XWayland or natively. An X11 window's handle is its X window id; a
// Wayland window gets a number of its own for the session, with its top bit
// set, so that it never equals an X id (whose top three bits are clear).
//
// Shift, for holding the description, is XWayland's word over an X11
// window, and never held over a Wayland window.
//
// The compositor names only top-level windows. Where the window is an X11
// one and XWayland's display is open, the X11 binding finds the control
// under the pointer inside it, as on X11. Where the compositor does not
// tell an X11 window's id, XWayland's client at the reported pointer is
// taken for it, if it lies within the reported frame.
class CompositorDesktop final : public DesktopQueries {
  public:
    // The handle given to the bare desktop, where no window lies.
    static constexpr HWND kDesktopHandle = 0x80000000;

    // xwayland, which may be null, answers for XWayland's display.
    explicit CompositorDesktop(DesktopQueries* xwayland = nullptr);

    // Takes a checked report as the latest word on what lies under the
    // pointer.
    void Accept(const CompositorReport& report);

    TPoint GetCursorPos() override;
    HWND WindowFromPoint(TPoint point) override;
    TRect GetWindowRect(HWND window) override;
    std::string GetWindowTextA(HWND window, int capacity) override;
    std::string GetClassNameA(HWND window, int capacity) override;
    int GetSystemMetrics(SystemMetric metric) override;
    HoldKey HoldKeyState() override;

  private:
    HWND HandleFor(const CompositorReport& report);
    // The X11 window of a report that does not name it, found in XWayland;
    // 0 when it cannot be.
    std::uint32_t FindX11Window(const CompositorReport& report);
    // The reported frame, relative to the primary output.
    TRect Frame() const;
    bool DescendsIntoX11() const;
    bool IsXWaylandWindow(HWND window) const;

    DesktopQueries* xwayland_;
    XWaylandClients* clients_;
    std::optional<CompositorReport> latest_;
    HWND latestHandle_ = 0;
    // Wayland windows by the compositor's id, numbered as first seen.
    std::map<std::string, HWND> waylandHandles_;
    HWND nextWaylandHandle_ = kDesktopHandle + 1;
    // The last child of an X11 window found to lie within the reported
    // frame, so that a pointer resting on it costs no second look.
    HWND checkedChild_ = 0;
};

}  // namespace quillmere
