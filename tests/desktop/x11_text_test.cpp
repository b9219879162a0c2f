#include "desktop/x11_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmere::x11 {
namespace {

using namespace std::string_literals;

const std::string kReplacement = "\xEF\xBF\xBD";

struct Conversion {
    const char* Name;
    std::string Input;
    std::string Expected;
};

TEST(X11Text, RepairUtf8ReplacesEachIllFormedPartOnce) {
    const std::vector<Conversion> cases = {
        {"ASCII", "Notes", "Notes"},
        {"two, three and four bytes", "é✓𝄞", "é✓𝄞"},
        {"stray continuation byte", "a\x80z", "a" + kReplacement + "z"},
        {"lead byte before ASCII", "\xC3z", kReplacement + "z"},
        {"sequence cut at the end", "ab\xE2\x9C", "ab" + kReplacement},
        {"overlong two-byte form", "\xC0\xAF", kReplacement + kReplacement},
        {"overlong three-byte form", "\xE0\x80\xAF", kReplacement + kReplacement + kReplacement},
        {"surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        {"above U+10FFFF", "\xF4\x90\x80\x80",
         kReplacement + kReplacement + kReplacement + kReplacement},
        {"bytes never used", "\xFE\xFF", kReplacement + kReplacement},
        {"four-byte sequence cut after three", "\xF0\x9D\x84z", kReplacement + "z"},
    };
    for (const Conversion& row : cases) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(RepairUtf8(row.Input), row.Expected);
    }
}

TEST(X11Text, Latin1BecomesUtf8) {
    EXPECT_EQ(Latin1ToUtf8("Caf\xE9 \x80\xFF"), "Café \xC2\x80ÿ");
}

TEST(X11Text, CompoundTextUnderstandsLatin1AndUtf8AndReplacesOtherSets) {
    const std::vector<Conversion> cases = {
        {"ASCII and the Latin-1 upper half by default", "Caf\xE9", "Café"},
        {"UTF-8 segment", "a\x1B%G\xE2\x9C\x93\x1B%@b", "a✓b"},
        {"UTF-8 segment never closed", "a\x1B%G\xE2\x9C\x93", "a✓"},
        {"Latin-1 designated again", "\x1B-A\xE9\x1B(B!", "é!"},
        {"Latin-2 upper half is not ours", "\x1B-B\xB1\x1B-A\xE9", kReplacement + "é"},
        {"a two-byte set yields one character per pair", "\x1B$(B\x30\x21\x30\x22\x1B(Bok",
         kReplacement + kReplacement + "ok"},
        {"space and DEL between pairs stand alone", "\x1B$(B\x30\x21\x20\x78\x21\x7F\x30\x22",
         kReplacement + " " + kReplacement + "\x7F" + kReplacement},
        {"a pair cut by a space or a control", "\x1B$(B\x30 \x30\n\x30",
         kReplacement + " " + kReplacement + "\n" + kReplacement},
        {"space in a single-byte set of another kind", "\x1B(Jab cd",
         kReplacement + kReplacement + " " + kReplacement + kReplacement},
        {"direction marks are skipped",
         "\x9B"
         "1]ab\x9B]",
         "ab"},
        {"extended segment is skipped whole", "a\x1B%/1\x80\x83xyzb", "a" + kReplacement + "b"},
        {"escape cut at the end", "ab\x1B$", "ab"},
        {"tab and newline stay", "a\tb\nc", "a\tb\nc"},
    };
    for (const Conversion& row : cases) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(CompoundTextToUtf8(row.Input), row.Expected);
    }
}

TEST(X11Text, DecodeTextEndsAtNulAndCountsCharactersNotBytes) {
    EXPECT_EQ(DecodeText("one\0two"s, TextEncoding::Utf8, 249), "one");
    EXPECT_EQ(DecodeText("ééé", TextEncoding::Utf8, 2), "éé");
    EXPECT_EQ(DecodeText("\xE9\xE9\xE9", TextEncoding::Latin1, 2), "éé");
    EXPECT_EQ(DecodeText("\xFF\xFF\xFF", TextEncoding::Utf8, 2), kReplacement + kReplacement);
    EXPECT_EQ(DecodeText("abc", TextEncoding::Latin1, 0), "");
}

TEST(X11Text, WmClassIsTheSecondString) {
    const struct {
        std::string Property;
        std::string_view Class;
    } cases[] = {
        {"xterm\0XTerm\0"s, "XTerm"},
        {"xterm\0XTerm"s, "XTerm"},
        {"xterm\0XTerm\0extra\0"s, "XTerm"},
        {"\0Lone\0"s, "Lone"},
        {"xterm\0"s, ""},
        {"xterm", ""},
        {"", ""},
    };
    for (const auto& [property, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(property));
        EXPECT_EQ(WmClassOf(property), expected);
    }
}

}  // namespace
}  // namespace quillmere::x11
