/*
 * Builds the spoken description of a window from its text, its position and size, and the phrase
 * Where picks for how it meets the screen. DescribePlacement puts the title in front of what
 * PlacementText returns.
 */
#include "ui/model/placement_text.h"

#include <vector>

#include "ui/model/accelerator_text.h"

namespace quillmere::ui {
namespace {

std::string Where(const TRect& rect, std::int64_t targetWidth, std::int64_t targetHeight) {
    const std::string screen =
        "the " + std::to_string(targetWidth) + "x" + std::to_string(targetHeight) + " screen";
    std::vector<std::string> edges;
    if (rect.Left < 0) {
        edges.emplace_back("left");
    }
    if (rect.Top < 0) {
        edges.emplace_back("top");
    }
    if (rect.Right > targetWidth) {
        edges.emplace_back("right");
    }
    if (rect.Bottom > targetHeight) {
        edges.emplace_back("bottom");
    }
    // Has to come before the outside test: an empty rectangle at 0, 0 crosses no edge and reads as
    // within, although its Right <= 0.
    if (edges.empty()) {
        return "within " + screen;
    }
    // Right and Bottom are exclusive, so touching is not overlapping: on an 800 wide screen, a
    // window with Left 800 and Right 875 is outside.
    if (rect.Right <= 0 || rect.Bottom <= 0 || rect.Left >= targetWidth ||
        rect.Top >= targetHeight) {
        return "outside " + screen;
    }
    if (edges.size() == 1) {
        return "beyond the " + edges.front() + " edge of " + screen;
    }
    // Commas join all but the last edge, which follows "and": left, top and right become "left,
    // top and right".
    std::string listed;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        listed += (i == 0 ? "" : ", ") + edges[i];
    }
    return "beyond the " + listed + " and " + edges.back() + " edges of " + screen;
}

}  // namespace

std::string PlacementText(const TRect& rect, std::int32_t targetWidth, std::int32_t targetHeight) {
    // In 64 bits, as the size line computes them.
    const std::int64_t width = std::int64_t{rect.Right} - rect.Left;
    const std::int64_t height = std::int64_t{rect.Bottom} - rect.Top;
    return std::to_string(rect.Left) + ", " + std::to_string(rect.Top) + ", size " +
           std::to_string(width) + "x" + std::to_string(height) + ", " +
           Where(rect, targetWidth, targetHeight);
}

std::string DescribePlacement(std::string_view titleStrip, const TRect& rect,
                              std::int32_t targetWidth, std::int32_t targetHeight) {
    // The fallback is chosen on the shown text, so a strip that shows nothing gets it too.
    const std::string shown = ShownText(titleStrip);
    // Joined, not formatted, so that nothing in the window's text is ever
    // taken for a place of its own.
    return (shown.empty() ? std::string("A window without text") : shown) + " at " +
           PlacementText(rect, targetWidth, targetHeight);
}

}  // namespace quillmere::ui
