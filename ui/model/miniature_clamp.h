#pragma once

#include <cstdint>

#include "ui/model/form_layout.h"

namespace quillmere::ui {

// The tracker may place the miniature anywhere up to the limits of 32-bit
// integers, while window systems keep a window's position and size in 16
// bits: X11 positions are signed 16-bit, and Windows holds a window to at
// most 32767 pixels a side. Each edge is held within this limit, so that
// the size stays below 32767 too. The range is still far wider than the
// form, so exactly the part that can be seen is kept.
inline constexpr std::int64_t kMiniatureEdgeLimit = 16383;

// The miniature's bounds with every edge held within the limit; a width or
// height that would turn negative becomes 0.
LayoutBounds ClampMiniature(std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height);

// The miniature of one DPI at another, where the pictured screen has scaled
// with the form: every edge scaled with the form's one rounding, so that
// every face answers alike, then held within the limit again.
LayoutBounds RescaleMiniature(const LayoutBounds& miniature, int fromDpi, int toDpi);

}  // namespace quillmere::ui
