#pragma once

#include <cstdint>
#include <vector>

#include "desktop/win32_api.h"
#include "ui/model/form_layout.h"

namespace quillmere::ui {

// The monitor picture, at its own size when designed and stretched with the
// form at any other DPI. Each designed pixel covers exactly the client
// pixels between its scaled edges, so that the pictured screen stays under
// ImRef, whose edges are scaled the same way.
class Win32Picture {
  public:
    // From the program's bitmap resources; empty when there is none.
    explicit Win32Picture(int resourceId);

    bool IsEmpty() const { return width_ == 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The picture at designed client position left, top, at this DPI.
    void Place(int left, int top, int dpi);
    LayoutBounds Bounds() const { return bounds_; }

    void Paint(HDC dc) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;  // top-down 0x00RRGGBB
    LayoutBounds bounds_;
    std::vector<std::uint32_t> placed_;
};

}  // namespace quillmere::ui
