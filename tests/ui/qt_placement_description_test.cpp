/*
 * Checks the whole sentence DescribePlacement builds from a window's text, its rectangle and the
 * size of the target screen. One table holds the inputs beside the expected sentences and one loop
 * runs it, so position, size and the naming of edges are checked together for each row.
 */
#include "ui/qt_placement_description.h"

#include <limits>

#include <gtest/gtest.h>

#include "support/qt_test_printing.h"

namespace quillmere::ui {
namespace {

TEST(PlacementDescription, NamesTheWindowAndWhereItMeetsTheTargetScreen) {
    // The Huge row spans the full 32-bit range: 2147483647 - (-2147483648) = 4294967295, which a
    // signed 32-bit integer cannot hold, so a width computed in that type would overflow.
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Row {
        QString Text;
        // Left, top, right, bottom, the last two exclusive: 500 to 575 is 75 wide, a right edge of
        // 800 is still within, and a left edge of 800 is already outside.
        TRect Rect;
        QString Description;
    };
    // At 800 x 600.
    const Row rows[] = {
        {"OK", {500, 400, 575, 423}, "OK at 500, 400, size 75x23, within the 800x600 screen"},
        {"Full", {0, 0, 800, 600}, "Full at 0, 0, size 800x600, within the 800x600 screen"},
        {"Left",
         {-4, 10, 100, 20},
         "Left at -4, 10, size 104x10, beyond the left edge of the "
         "800x600 screen"},
        {"Corner",
         {700, 500, 900, 700},
         "Corner at 700, 500, size 200x200, beyond the right "
         "and bottom edges of the 800x600 screen"},
        {"Big",
         {-4, -4, 1028, 772},
         "Big at -4, -4, size 1032x776, beyond the left, top, right "
         "and bottom edges of the 800x600 screen"},
        {"Away", {800, 0, 900, 100}, "Away at 800, 0, size 100x100, outside the 800x600 screen"},
        {"Above", {10, -50, 20, 0}, "Above at 10, -50, size 10x50, outside the 800x600 screen"},
        {"", {1, 2, 3, 4}, "A window without text at 1, 2, size 2x2, within the 800x600 screen"},
        // Placeholders in the text stay as they are.
        {"%1 done %2", {0, 0, 1, 1}, "%1 done %2 at 0, 0, size 1x1, within the 800x600 screen"},
        {"Huge",
         {kMin, kMin, kMax, kMax},
         "Huge at -2147483648, -2147483648, size "
         "4294967295x4294967295, beyond the left, top, right "
         "and bottom edges of the 800x600 screen"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DescribePlacement(row.Text, row.Rect, 800, 600), row.Description)
            << row.Text.toStdString();
    }
}

}  // namespace
}  // namespace quillmere::ui
