#pragma once

#include <cstddef>
#include <cstdint>

#include "core/desktop_queries.h"
#include "core/main_view.h"
#include "core/miniature_geometry.h"

namespace quillmere {

// Follows the pointer from window to window. Each Tick asks only where the
// pointer is and which window lies under it; everything else, reading the
// window and every change to the display, happens only when the pointer has
// arrived on a different window.
class Tracker {
  public:
    // The caption line is cut to this many characters, prefix included.
    static constexpr std::size_t kCaptionLineLimit = 255;

    Tracker(DesktopQueries& desktop, MainView& view) : desktop_(desktop), view_(view) {}

    // One poll, given the current bounds of the pictured screen. While the
    // hold key is down the poll still asks its two questions but makes no
    // update, so that the person can take the pointer anywhere, Quillmere
    // included, and keep the description.
    void Tick(const ReferenceRect& reference, HoldKey hold = HoldKey::Up);

    // Takes effect at the next update; redraws nothing.
    void SetTarget(std::int32_t width, std::int32_t height) {
        TargetW = width;
        TargetH = height;
    }

    // The tracker's state, public so that the caption can read the target.
    HWND LastWnd = 0;
    std::int32_t LastX = 0;
    std::int32_t LastY = 0;
    std::int32_t TargetW = 0;
    std::int32_t TargetH = 0;
    HoldKey Hold = HoldKey::Up;

  private:
    DesktopQueries& desktop_;
    MainView& view_;
};

}  // namespace quillmere
