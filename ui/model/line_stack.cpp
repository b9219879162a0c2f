/*
 * Turns line counts into bounds by carrying a running top down from the inset.
 */
#include "ui/model/line_stack.h"

#include <algorithm>

namespace quillmere::ui {

std::vector<LayoutBounds> StackLines(int parentWidth, int inset, int lineHeight,
                                     std::span<const int> lineCounts) {
    std::vector<LayoutBounds> stacked;
    stacked.reserve(lineCounts.size());
    const int width = std::max(0, parentWidth - 2 * inset);
    int top = inset;
    for (const int lines : lineCounts) {
        // A negative count gives height 0. With inset 2, line height 13 and counts 1 and 2, the
        // tops are 2 and 15.
        const int height = std::max(0, lines) * lineHeight;
        stacked.push_back({inset, top, width, height});
        top += height;
    }
    return stacked;
}

}  // namespace quillmere::ui
