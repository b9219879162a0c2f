/*
 * Checks that SplitLines cuts narrow and wide text at CR, LF and CRLF, drops the breaks
 * themselves, and agrees with LineCount on the number of lines.
 */
#include "ui/line_breaks.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ui/line_stack.h"

namespace quillmere::ui {
namespace {

// CRLF counts as one break, but LF followed by CR as two. In "a\r\r\nb" the first CR ends "a" and
// the CRLF ends an empty line, giving three lines. Empty text is still one line.
TEST(SplitLines, EndsALineAtEveryKindOfBreak) {
    const struct {
        std::string_view Text;
        std::vector<std::string_view> Lines;
    } rows[] = {
        {"", {""}},
        {"Caption: OK", {"Caption: OK"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"trailing\n", {"trailing", ""}},
        {"tab\there && &more", {"tab\there && &more"}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SplitLines(row.Text), row.Lines) << "text \"" << row.Text << '"';
        // The lines drawn are the lines the layout makes room for.
        EXPECT_EQ(static_cast<int>(SplitLines(row.Text).size()), LineCount(row.Text))
            << "text \"" << row.Text << '"';
    }
}

TEST(SplitLines, SplitsWideTextTheSameWay) {
    const std::wstring_view text = L"\u0416\u5B57\r\n\U0001F600";
    EXPECT_EQ(SplitLines(text), (std::vector<std::wstring_view>{L"\u0416\u5B57", L"\U0001F600"}));
}

}  // namespace
}  // namespace quillmere::ui
