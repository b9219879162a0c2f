#include "ui/model/line_stack.h"

#include <vector>

#include <gtest/gtest.h>

namespace quillmere::ui {
namespace {

// The labels inside Panel1 at the designed scale: Panel1's inside is 271
// wide, the labels sit inside its one-pixel bevel, 14 pixels a line.
TEST(StackLines, StacksByLineCountFromTheTop) {
    const struct {
        std::vector<int> Lines;
        std::vector<LayoutBounds> Expected;
    } rows[] = {
        {{1, 1, 1}, {{1, 1, 269, 14}, {1, 15, 269, 14}, {1, 29, 269, 14}}},
        {{1, 2, 1}, {{1, 1, 269, 14}, {1, 15, 269, 28}, {1, 43, 269, 14}}},
        // Pushed below the panel; the panel clips them.
        {{3, 1, 1}, {{1, 1, 269, 42}, {1, 43, 269, 14}, {1, 57, 269, 14}}},
        {{1, 1, 2}, {{1, 1, 269, 14}, {1, 15, 269, 14}, {1, 29, 269, 28}}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(StackLines(271, 1, 14, row.Lines), row.Expected);
    }
}

TEST(StackLines, AParentNarrowerThanItsInsetsLeavesNoWidth) {
    // The title strip in a miniature one pixel wide.
    const int oneLine[] = {1};
    EXPECT_EQ(StackLines(1, 1, 15, oneLine), (std::vector<LayoutBounds>{{1, 1, 0, 15}}));
    EXPECT_EQ(StackLines(0, 1, 15, oneLine), (std::vector<LayoutBounds>{{1, 1, 0, 15}}));
}

}  // namespace
}  // namespace quillmere::ui
