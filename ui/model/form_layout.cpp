/*
 * Maps scaled pixels back to the design, and points to preset buttons.
 */
#include "ui/model/form_layout.h"

namespace quillmere::ui {

std::vector<int> StretchedPixels(int designedStart, int count, int dpi) {
    std::vector<int> designed;
    for (int pixel = 0; pixel < count; ++pixel) {
        const int from = ScaleToDpi(designedStart + pixel, dpi);
        const int to = ScaleToDpi(designedStart + pixel + 1, dpi);
        // At 144 DPI from start 0, pixel 0 spans edges 0 to 2 and pixel 1 edges 2 to 3, so the
        // result begins 0, 0, 1.
        designed.insert(designed.end(), static_cast<std::size_t>(to - from), pixel);
    }
    return designed;
}

std::optional<int> PresetAt(const ScaledLayout& layout, int x, int y) {
    for (const ResolutionPreset& preset : kResolutionPresets) {
        const LayoutBounds& button = layout.SpeedButtons[static_cast<std::size_t>(preset.Tag)];
        // Right and bottom edges are exclusive, so buttons that touch share no point.
        if (x >= button.Left && x < button.Left + button.Width && y >= button.Top &&
            y < button.Top + button.Height) {
            return preset.Tag;
        }
    }
    return std::nullopt;
}

}  // namespace quillmere::ui
