/*
 * Counts the lines of a text and turns such counts into boxes stacked from the top, each as tall
 * as its lines.
 */
#include "ui/line_stack.h"

#include <algorithm>

namespace quillmere::ui {

int LineCount(std::string_view text) {
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lines;
        } else if (text[i] == '\r') {
            ++lines;
            // CR LF is one break, so "a\r\nb" counts 2 lines, not 3.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        }
    }
    return lines;
}

std::vector<LayoutBounds> StackLines(int parentWidth, int inset, int lineHeight,
                                     std::span<const int> lineCounts) {
    std::vector<LayoutBounds> stacked;
    stacked.reserve(lineCounts.size());
    const int width = std::max(0, parentWidth - 2 * inset);
    int top = inset;
    for (const int lines : lineCounts) {
        // A count of 0 or less gives a box of no height, and the next box starts at the same top.
        const int height = std::max(0, lines) * lineHeight;
        stacked.push_back({inset, top, width, height});
        top += height;
    }
    return stacked;
}

}  // namespace quillmere::ui
