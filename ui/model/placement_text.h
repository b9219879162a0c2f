#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/desktop_types.h"

namespace quillmere::ui {

// Where a window of this screen rectangle lies, in screen pixels, and how
// it meets a target screen of the given size, which has the same pixel
// coordinates: "500, 400, size 75x23, within the 800x600 screen", or
// "beyond the right and bottom edges of", or "outside".
std::string PlacementText(const TRect& rect, std::int32_t targetWidth, std::int32_t targetHeight);

// What the miniature shows, in words for a screen reader: the window by its
// title strip as shown, and where it lies. "OK at 500, 400, size 75x23,
// within the 800x600 screen".
std::string DescribePlacement(std::string_view titleStrip, const TRect& rect,
                              std::int32_t targetWidth, std::int32_t targetHeight);

}  // namespace quillmere::ui
