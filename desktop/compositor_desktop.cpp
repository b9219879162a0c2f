#include "desktop/compositor_desktop.h"

#include "core/text_format.h"

namespace quillmere {
namespace {

using Kind = CompositorReport::Kind;

// X resource ids have their top three bits clear.
constexpr HWND kXIdBits = 0xE0000000;

TPoint Relative(TPoint point, const TRect& primary) {
    return {point.X - primary.Left, point.Y - primary.Top};
}

TRect Relative(const TRect& rect, const TRect& primary) {
    return {rect.Left - primary.Left, rect.Top - primary.Top, rect.Right - primary.Left,
            rect.Bottom - primary.Top};
}

bool Contains(const TRect& rect, TPoint point) {
    return point.X >= rect.Left && point.X < rect.Right && point.Y >= rect.Top &&
           point.Y < rect.Bottom;
}

bool Within(const TRect& inner, const TRect& outer) {
    return inner.Right > inner.Left && inner.Bottom > inner.Top && inner.Left >= outer.Left &&
           inner.Top >= outer.Top && inner.Right <= outer.Right && inner.Bottom <= outer.Bottom;
}

std::string Limited(const std::string& text, int capacity) {
    return capacity > 0 ? Utf8Prefix(text, static_cast<std::size_t>(capacity - 1)) : std::string();
}

}  // namespace

CompositorDesktop::CompositorDesktop(DesktopQueries* xwayland)
    : xwayland_(xwayland), clients_(dynamic_cast<XWaylandClients*>(xwayland)) {}

void CompositorDesktop::Accept(const CompositorReport& report) {
    latest_ = report;
    if (report.WindowKind == Kind::X11 && report.X11Window == 0) {
        latest_->X11Window = FindX11Window(report);
    }
    latestHandle_ = HandleFor(*latest_);
    checkedChild_ = 0;
}

std::uint32_t CompositorDesktop::FindX11Window(const CompositorReport& report) {
    if (clients_ == nullptr) {
        return 0;
    }
    const TRect frame = Relative(report.Frame, report.Primary);
    // Over a title bar the compositor draws, XWayland may have no window:
    // the middle of the frame is the next best place to look.
    const TPoint places[] = {Relative(report.Pointer, report.Primary),
                             {frame.Left + (frame.Right - frame.Left) / 2,
                              frame.Top + (frame.Bottom - frame.Top) / 2}};
    for (const TPoint place : places) {
        const HWND client = clients_->ClientWindowAt(place);
        if (client != 0 && (client & kXIdBits) == 0 &&
            Within(xwayland_->GetWindowRect(client), frame)) {
            return client;
        }
    }
    return 0;
}

HWND CompositorDesktop::HandleFor(const CompositorReport& report) {
    if (report.WindowKind == Kind::None) {
        return kDesktopHandle;
    }
    if (report.WindowKind == Kind::X11 && report.X11Window != 0) {
        return report.X11Window;
    }
    // Numbers are never given back: a window seen again, even after it was
    // gone a while, keeps its own.
    const auto [it, added] = waylandHandles_.try_emplace(report.Id, nextWaylandHandle_);
    if (added && nextWaylandHandle_ != 0xFFFFFFFF) {
        ++nextWaylandHandle_;
    }
    return it->second;
}

TRect CompositorDesktop::Frame() const {
    if (latest_->WindowKind == Kind::None) {
        return Relative(latest_->Primary, latest_->Primary);
    }
    return Relative(latest_->Frame, latest_->Primary);
}

bool CompositorDesktop::DescendsIntoX11() const {
    return xwayland_ != nullptr && latest_ && latest_->WindowKind == Kind::X11 &&
           latest_->X11Window != 0;
}

bool CompositorDesktop::IsXWaylandWindow(HWND window) const {
    return xwayland_ != nullptr && window != 0 && (window & kXIdBits) == 0;
}

TPoint CompositorDesktop::GetCursorPos() {
    if (!latest_) {
        return {};
    }
    // The compositor reports only when the window under the pointer changes;
    // within an X11 window XWayland follows the pointer itself, and knows
    // where it is among the controls.
    if (DescendsIntoX11()) {
        const TPoint live = xwayland_->GetCursorPos();
        if (Contains(Frame(), live)) {
            return live;
        }
    }
    return Relative(latest_->Pointer, latest_->Primary);
}

HWND CompositorDesktop::WindowFromPoint(TPoint point) {
    if (!latest_) {
        return 0;
    }
    if (DescendsIntoX11() && Contains(Frame(), point)) {
        const HWND hit = xwayland_->WindowFromPoint(point);
        // XWayland stacks its windows in its own order: only a window inside
        // the one the compositor sees on top is taken.
        if (hit != 0 && hit != latestHandle_ &&
            (hit == checkedChild_ || Within(xwayland_->GetWindowRect(hit), Frame()))) {
            checkedChild_ = hit;
            return hit;
        }
    }
    return latestHandle_;
}

TRect CompositorDesktop::GetWindowRect(HWND window) {
    if (latest_ && window == latestHandle_) {
        return Frame();
    }
    if (IsXWaylandWindow(window)) {
        return xwayland_->GetWindowRect(window);
    }
    // A Wayland window the pointer has left may be gone: the compositor
    // tells nothing more of it.
    return {};
}

std::string CompositorDesktop::GetWindowTextA(HWND window, int capacity) {
    if (latest_ && window == latestHandle_) {
        return Limited(latest_->Title, capacity);
    }
    if (IsXWaylandWindow(window)) {
        return xwayland_->GetWindowTextA(window, capacity);
    }
    return {};
}

std::string CompositorDesktop::GetClassNameA(HWND window, int capacity) {
    if (latest_ && window == latestHandle_) {
        return Limited(latest_->ClassName, capacity);
    }
    if (IsXWaylandWindow(window)) {
        return xwayland_->GetClassNameA(window, capacity);
    }
    return {};
}

int CompositorDesktop::GetSystemMetrics(SystemMetric metric) {
    // The window's caption is made before the compositor's first report
    // arrives: XWayland's screen is the best guess until then.
    if (!latest_) {
        return xwayland_ != nullptr ? xwayland_->GetSystemMetrics(metric) : 0;
    }
    const TRect& primary = latest_->Primary;
    return metric == SystemMetric::ScreenWidth ? primary.Right - primary.Left
                                               : primary.Bottom - primary.Top;
}

// GNOME Shell's report carries Shift, but headless GNOME 43 was seen to
// report it down with no key pressed, which would freeze the description:
// until that is understood, only XWayland's word over X11 windows counts.
HoldKey CompositorDesktop::HoldKeyState() {
    return DescendsIntoX11() ? xwayland_->HoldKeyState() : HoldKey::Up;
}

}  // namespace quillmere
