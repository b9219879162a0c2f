/*
 * Checks the two text rules behind the form's labels: where a text breaks into lines, and what
 * ampersands do within a line. SplitLines and LineCount cover the first, ApplyAcceleratorRule the
 * second for one line at a time, and ShownText applies both to a whole caption. The tables run the
 * functions on narrow text, and a few cases repeat them on wide and UTF-16 text.
 */
#include "ui/model/line_breaks.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ui/model/accelerator_text.h"

namespace quillmere::ui {
namespace {

// A break ends one line and starts another, so there is always one line more than there are
// breaks: empty text is one empty line, and a lone newline gives two.
TEST(SplitLines, EndsALineAtEveryKindOfBreak) {
    const struct {
        std::string_view Text;
        std::vector<std::string_view> Lines;
    } rows[] = {
        {"", {""}},
        {"Caption: OK", {"Caption: OK"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},  // one break, not two
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then a lone CR
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"trailing\n", {"trailing", ""}},
        {"\n", {"", ""}},
        {"tab\there && &more", {"tab\there && &more"}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SplitLines(row.Text), row.Lines) << "text \"" << row.Text << '"';
        // The count has to agree with the split for each row, since both describe the same lines.
        EXPECT_EQ(LineCount(row.Text), static_cast<int>(row.Lines.size()))
            << "text \"" << row.Text << '"';
    }
}

TEST(SplitLines, SplitsWideTextTheSameWay) {
    const std::wstring_view wide = L"\u0416\u5B57\r\n\U0001F600";
    EXPECT_EQ(SplitLines(wide), (std::vector<std::wstring_view>{L"\u0416\u5B57", L"\U0001F600"}));
    const std::u16string_view utf16 = u"\u0416\r\u5B57\n";
    EXPECT_EQ(SplitLines(utf16), (std::vector<std::u16string_view>{u"\u0416", u"\u5B57", u""}));
}

TEST(AcceleratorRule, AmpersandsUnderlineOrDouble) {
    struct Row {
        std::string_view Line;
        std::string Text;
        // Positions in the resulting text, not in the line given: "Save &As" marks 5, where the A
        // stands once the ampersand is gone.
        std::vector<int> Underlined;
    };
    const Row rows[] = {
        {"", "", {}},
        {"Open", "Open", {}},
        {"&Open", "Open", {0}},
        {"Save &As", "Save As", {5}},
        {"Fish && Chips", "Fish & Chips", {}},
        {"&&&x", "&x", {1}},
        {"&a&b", "ab", {0, 1}},
        {"end&", "end", {}},
        {"&&", "&", {}},
        {"&\t", "\t", {0}},
        // A character of several bytes is marked at its first.
        {"\xC3\xA9&\xE5\xAD\x97!", "\xC3\xA9\xE5\xAD\x97!", {2}},
    };
    for (const Row& row : rows) {
        const AcceleratorLine<char> shown = ApplyAcceleratorRule(row.Line);
        EXPECT_EQ(shown.Text, row.Text) << row.Line;
        EXPECT_EQ(shown.Underlined, row.Underlined) << row.Line;
    }
    // The same in UTF-16, where the character is one unit.
    const AcceleratorLine<char16_t> wide =
        ApplyAcceleratorRule(std::u16string_view(u"\u00E9&\u5B57"));
    EXPECT_EQ(wide.Text, u"\u00E9\u5B57");
    // The mark is at 1 here and at 2 in the UTF-8 row, because positions count code units and the
    // accented letter takes two bytes there.
    EXPECT_EQ(wide.Underlined, std::vector<int>{1});
}

TEST(AcceleratorRule, ShownTextIsEveryLineAsDrawnWithoutMarks) {
    const struct {
        std::string_view Caption;
        std::string Shown;
    } rows[] = {
        {"", ""},
        {"&Open", "Open"},
        {"Fish && &Chips", "Fish & Chips"},
        {"Name:\tValue", "Name:\tValue"},
        {"&one\r\n&&two\rthree&\n", "one\n&two\nthree\n"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ShownText(row.Caption), row.Shown) << row.Caption;
    }
}

}  // namespace
}  // namespace quillmere::ui
