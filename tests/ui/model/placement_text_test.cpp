/*
 * Checks the sentence that tells in words where a window lies on the target screen. PlacementText
 * gives position, size and relation to the screen from the rectangle alone, and DescribePlacement
 * puts the window's name in front, made from its caption.
 */
#include "ui/model/placement_text.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace quillmere::ui {
namespace {

// A window that shares some area with the screen is named by the edges it passes, in the order
// left, top, right, bottom. One that shares none is outside, even if it touches: left 800 on a
// screen 800 wide, or bottom 0, is already outside.
TEST(PlacementText, SaysWhereTheWindowMeetsTheTargetScreen) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Row {
        TRect Rect;
        std::string Where;
    };
    // At 800 x 600.
    const Row rows[] = {
        {{500, 400, 575, 423}, "500, 400, size 75x23, within the 800x600 screen"},
        {{0, 0, 800, 600}, "0, 0, size 800x600, within the 800x600 screen"},
        {{-4, 10, 100, 20}, "-4, 10, size 104x10, beyond the left edge of the 800x600 screen"},
        {{700, 500, 900, 700},
         "700, 500, size 200x200, beyond the right and bottom edges of the 800x600 screen"},
        {{-4, -4, 1028, 772},
         "-4, -4, size 1032x776, beyond the left, top, right and bottom edges of the 800x600 "
         "screen"},
        {{800, 0, 900, 100}, "800, 0, size 100x100, outside the 800x600 screen"},
        {{10, -50, 20, 0}, "10, -50, size 10x50, outside the 800x600 screen"},
        // The size in 64 bits, as the size line has it.
        {{kMin, kMin, kMax, kMax},
         "-2147483648, -2147483648, size 4294967295x4294967295, beyond the left, top, right "
         "and bottom edges of the 800x600 screen"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PlacementText(row.Rect, 800, 600), row.Where) << row.Where;
    }
}

TEST(PlacementText, NamesTheWindowByItsStripAsAReaderGetsIt) {
    const struct {
        std::string_view Strip;
        std::string Description;
    } rows[] = {
        {"OK", "OK at 1, 2, size 2x2, within the 800x600 screen"},
        {"&Save && Quit", "Save & Quit at 1, 2, size 2x2, within the 800x600 screen"},
        {"", "A window without text at 1, 2, size 2x2, within the 800x600 screen"},
        // Placeholders in the text stay as they are.
        {"%1 done %2", "%1 done %2 at 1, 2, size 2x2, within the 800x600 screen"},
    };
    for (const auto& row : rows) {
        // The rectangle is given by its edges, so 1, 2, 3, 4 is a window of 2x2 at 1, 2.
        EXPECT_EQ(DescribePlacement(row.Strip, {1, 2, 3, 4}, 800, 600), row.Description);
    }
}

}  // namespace
}  // namespace quillmere::ui
