#include "core/tracker.h"

#include <string>

#include "core/text_format.h"

namespace quillmere {

void Tracker::Tick(const ReferenceRect& reference, HoldKey hold) {
    const TPoint pointer = desktop_.GetCursorPos();
    const HWND window = desktop_.WindowFromPoint(pointer);

    if (hold != Hold) {
        Hold = hold;
        view_.ShowHolding(hold);
    }
    // Nothing recorded either: on release the usual rules decide, against
    // the last update made.
    if (hold == HoldKey::Down) {
        return;
    }

    // The comparison is with the position of the last update, not of the
    // last poll: a window that opens under a pointer that moved earlier
    // within the same window is taken without further movement.
    if (pointer.X == LastX && pointer.Y == LastY) {
        return;
    }
    if (window == LastWnd || window == 0) {
        return;
    }

    LastWnd = window;
    const ScaleFactors factors = ComputeFactors(reference, TargetW, TargetH);
    LastX = pointer.X;
    LastY = pointer.Y;

    const TRect rect = desktop_.GetWindowRect(window);
    const std::string text =
        Utf8Prefix(desktop_.GetWindowTextA(window, DesktopQueries::kTextCapacity),
                   DesktopQueries::kTextCapacity - 1);
    view_.ShowCaptionLine(Utf8Prefix("Caption: " + text, kCaptionLineLimit));
    view_.ShowTitleStrip(text);

    const std::string className = TrimTrailingControls(
        Utf8Prefix(desktop_.GetClassNameA(window, DesktopQueries::kTextCapacity),
                   DesktopQueries::kTextCapacity - 1));
    view_.ShowClassLine("Class: " + className + ", Handle :" + FormatHandle(window));

    const std::int64_t width = std::int64_t{rect.Right} - rect.Left;
    const std::int64_t height = std::int64_t{rect.Bottom} - rect.Top;
    view_.ShowSizeLine("Size: " + std::to_string(width) + "x" + std::to_string(height));

    const MiniatureBounds bounds = PlaceWindow(factors.FX, factors.FY, reference, rect);
    view_.PlaceMiniature(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

}  // namespace quillmere
