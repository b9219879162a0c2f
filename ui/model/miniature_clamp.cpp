/*
 * Clamps a rectangle by its edges rather than its size, so an oversized one loses only what lies
 * past the limit.
 */
#include "ui/model/miniature_clamp.h"

#include <algorithm>

namespace quillmere::ui {
namespace {

int ClampEdge(std::int64_t edge) {
    return static_cast<int>(std::clamp(edge, -kMiniatureEdgeLimit, kMiniatureEdgeLimit));
}

}  // namespace

LayoutBounds ClampMiniature(std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height) {
    const int x1 = ClampEdge(left);
    const int y1 = ClampEdge(top);
    // Summed in 64 bits because left + width can pass the 32-bit range. Left 16000 with width 1000
    // ends at 16383, leaving width 383.
    const int x2 = ClampEdge(std::int64_t{left} + width);
    const int y2 = ClampEdge(std::int64_t{top} + height);
    return {x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
}

LayoutBounds RescaleMiniature(const LayoutBounds& miniature, int fromDpi, int toDpi) {
    const LayoutBounds scaled = ScaleBetweenDpis(miniature, fromDpi, toDpi);
    return ClampMiniature(scaled.Left, scaled.Top, scaled.Width, scaled.Height);
}

}  // namespace quillmere::ui
