#pragma once

#include <cstdint>

#include <QString>

#include "core/desktop_types.h"

namespace quillmere::ui {

// What the miniature shows, in words for a screen reader: the window by its
// text as shown, where it lies in screen pixels, and how it meets a target
// screen of the given size, which has the same pixel coordinates.
// "OK at 500, 400, size 75x23, within the 800x600 screen".
QString DescribePlacement(const QString& shownText, const TRect& rect, std::int32_t targetWidth,
                          std::int32_t targetHeight);

}  // namespace quillmere::ui
