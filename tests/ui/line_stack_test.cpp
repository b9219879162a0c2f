#include "ui/line_stack.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quillmere::ui {
namespace {

TEST(LineCount, EndsALineAtEveryKindOfBreak) {
    const struct {
        std::string Text;
        int Lines;
    } rows[] = {
        {"", 1},       {"Caption: OK", 1}, {"a\nb", 2},       {"a\r\nb", 2},  // one break, not two
        {"a\rb", 2},   {"a\n\rb", 3},                                         // LF then a lone CR
        {"a\r\rb", 3}, {"a\r\n\r\nb", 3},  {"trailing\n", 2}, {"\n", 2},     {"a\tb&&c", 1},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LineCount(row.Text), row.Lines) << "text \"" << row.Text << '"';
    }
}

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
