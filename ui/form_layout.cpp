/*
 * Maps each scaled pixel back to the designed pixel it shows.
 */
#include "ui/form_layout.h"

namespace quillmere::ui {

std::vector<int> StretchedPixels(int designedStart, int count, int dpi) {
    std::vector<int> designed;
    for (int pixel = 0; pixel < count; ++pixel) {
        const int from = ScaleToDpi(designedStart + pixel, dpi);
        const int to = ScaleToDpi(designedStart + pixel + 1, dpi);
        // At 144 DPI, edges 0, 2 and 3 give 0, 0, 1.
        designed.insert(designed.end(), static_cast<std::size_t>(to - from), pixel);
    }
    return designed;
}

}  // namespace quillmere::ui
