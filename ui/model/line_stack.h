#pragma once

#include <span>
#include <vector>

#include "ui/model/form_layout.h"

namespace quillmere::ui {

// Lays components one below the other from the top of their parent, inside
// the inset on every side, each as wide as the parent's inside and one line
// height per line it holds. What reaches below the parent is left for the
// parent to clip. Bounds are in the parent's client pixels, in the order of
// the line counts given.
std::vector<LayoutBounds> StackLines(int parentWidth, int inset, int lineHeight,
                                     std::span<const int> lineCounts);

}  // namespace quillmere::ui
