/*
 * Checks the helpers that turn handles, window texts and class names into display text, with UTF-8
 * counted by character and not by byte.
 */
#include "core/text_format.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Four digits is a minimum, not a limit: 0x2003E keeps its five digits and 0xFFFFFFFF its eight.
TEST(TextFormat, HandleIsUpperCaseHexPaddedToFourDigits) {
    const struct {
        HWND Handle;
        const char* Expected;
    } rows[] = {
        {0x0, "0000"},        {0x1, "0001"},      {0x1A2, "01A2"},
        {0xA2C4, "A2C4"},     {0x2003E, "2003E"}, {0xFFFFFFFF, "FFFFFFFF"},
        {0xabcdef, "ABCDEF"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FormatHandle(row.Handle), row.Expected);
    }
}

TEST(TextFormat, PrefixCountsCharactersAndNeverSplitsOne) {
    // "é" and "€" are two and three bytes long.
    EXPECT_EQ(Utf8Prefix("h\xC3\xA9llo", 2), "h\xC3\xA9");
    EXPECT_EQ(Utf8Prefix("\xE2\x82\xAC\xE2\x82\xAC", 1), "\xE2\x82\xAC");
    EXPECT_EQ(Utf8Prefix("abc", 3), "abc");
    EXPECT_EQ(Utf8Prefix("abc", 10), "abc");
    EXPECT_EQ(Utf8Prefix("abc", 0), "");
    EXPECT_EQ(Utf8Prefix("", 5), "");
}

// The tail is cut up to the first byte above 32. The bytes of "é" must survive this even where
// char is signed and they compare as negative.
TEST(TextFormat, TrimRemovesOnlyTrailingSpacesAndControls) {
    const struct {
        const char* Input;
        const char* Expected;
    } rows[] = {
        {"Edit", "Edit"},
        {"Edit  ", "Edit"},
        {"Edit\t\r\n\x01\x1F ", "Edit"},
        {"  Lead", "  Lead"},
        {"In side ", "In side"},
        {"   ", ""},
        {"Caf\xC3\xA9 ", "Caf\xC3\xA9"},
        {"Edit!", "Edit!"},  // 33 is not a control
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TrimTrailingControls(row.Input), row.Expected) << row.Input;
    }
}

}  // namespace
}  // namespace quillmere
