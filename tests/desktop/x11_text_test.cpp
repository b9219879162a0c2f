/*
 * Checks how the raw bytes of window properties become UTF-8 text, without an X server. Whole
 * strings go first to the converters for UTF-8, Latin-1 and compound text, then through
 * DecodeText, which adds the stop at a NUL, a limit in characters and the difference between the
 * start of a value and the whole of it. ReadText is tested on top of these: PropertyOnServer hands
 * it a first part and then more on request, so that cuts can fall inside a character or an escape.
 */
#include "desktop/x11_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/repeat.h"

namespace quillmere::x11 {
namespace {

using namespace std::string_literals;
using quillmere::testing::Repeat;

// U+FFFD in UTF-8: three bytes, but one character wherever a limit is counted.
const std::string kReplacement = "\xEF\xBF\xBD";

// Plain literals end at their first NUL when they become a std::string. A row that needs a NUL
// inside must use the s suffix, as tables further down do.
struct Conversion {
    const char* Name;
    std::string Input;
    std::string Expected;
};

// A part is the longest run of bytes that could still begin a character. E2 9C could go on to
// become ✓, so the two bytes give one replacement. C0 can begin nothing and AF is a stray, so they
// give one each. After ED, the byte A0 is already out of range, so ED A0 80 gives three.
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
    // Each byte is its own code point. 80 becomes the control U+0080 and is kept here, while
    // compound text drops it.
    EXPECT_EQ(Latin1ToUtf8("Caf\xE9 \x80\xFF"), "Café \xC2\x80ÿ");
}

// An escape is dropped from the text and changes how later bytes are read. In a two-byte set,
// bytes are taken in pairs, but space, DEL and controls are never half of one: 30 21 20 78 21 7F
// 30 22 reads as pair, space, pair, DEL, pair. A byte left without its partner still gives one
// replacement.
TEST(X11Text, CompoundTextUnderstandsLatin1AndUtf8AndReplacesOtherSets) {
    // An extended segment states its length in two bytes of seven bits each: 80 83 is 0 * 128 + 3,
    // so xyz is skipped and b is text again. 80 90 claims 16 bytes where three are left, and the
    // segment ends with the input. Some literals are split in two because a hex escape takes in
    // every hex digit after it: E9 followed directly by b would be read as one number.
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
        {"a 96-character set into the upper half", "\x1B-M\xE9\x1B-A\xE9", kReplacement + "é"},
        {"a 94-character set into the upper half", "\x1B)I\xB1\xB2ok",
         kReplacement + kReplacement + "ok"},
        {"a two-byte set into the upper half", "\x1B$)A\xB0\xA1\xB0\xA2\x1B-Ax",
         kReplacement + kReplacement + "x"},
        {"a two-byte set without the parenthesis", "\x1B$B\x30\x21\x30\x22\x1B(Bz",
         kReplacement + kReplacement + "z"},
        {"ESC before a control", "a\x1B\nb", "a\nb"},
        {"ESC before a high byte",
         "a\x1B\xE9"
         "b",
         "aéb"},
        {"ESC and an intermediate before a control", "a\x1B(\tb", "a\tb"},
        {"ESC before ESC", "a\x1B\x1B(Bb", "ab"},
        {"extended segment with no header", "a\x1B%/", "a"},
        {"extended segment header without its length", "a\x1B%/1", "a"},
        {"extended segment header with half its length", "a\x1B%/1\x80", "a"},
        {"extended segment running past the end", "a\x1B%/1\x80\x90xyz", "a" + kReplacement},
        {"largest extended segment length", "a\x1B%/2\xFF\xFFxyz", "a" + kReplacement},
        {"control sequence without a final byte",
         "ab\x9B"
         "12",
         "ab"},
        {"control sequence at the very end", "ab\x9B", "ab"},
        {"C1 controls are dropped",
         "a\x85"
         "b\x9F\x80"
         "c",
         "abc"},
        {"ill-formed UTF-8 inside a UTF-8 segment", "\x1B%G\xC3(\xE2\x9C\x1B%@ok",
         kReplacement + "(" + kReplacement + "ok"},
        {"surrogate inside a UTF-8 segment", "\x1B%G\xED\xA0\x80\x1B%@",
         kReplacement + kReplacement + kReplacement},
        {"UTF-8 segment ending in half its terminator", "\x1B%Gab\x1B%", "ab\x1B%"},
    };
    for (const Conversion& row : cases) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(CompoundTextToUtf8(row.Input), row.Expected);
    }
}

// The limit applies to what comes out, not to what is read: "ab✓" is three characters from eight
// bytes, the escape before ✓ counting for nothing. A NUL ends the text even inside a UTF-8
// segment.
TEST(X11Text, DecodeTextEndsAtNulAndCountsCharactersNotBytes) {
    const struct {
        const char* Name;
        std::string Bytes;
        TextEncoding Encoding;
        // In characters. Rows about something else pass 249, more than their text holds.
        std::size_t Limit;
        std::string Expected;
    } rows[] = {
        {"NUL ends the text", "one\0two"s, TextEncoding::Utf8, 249, "one"},
        {"UTF-8 cut in characters", "ééé", TextEncoding::Utf8, 2, "éé"},
        {"Latin-1 cut in characters", "\xE9\xE9\xE9", TextEncoding::Latin1, 2, "éé"},
        {"replacements count as characters", "\xFF\xFF\xFF", TextEncoding::Utf8, 2,
         kReplacement + kReplacement},
        {"a limit of nothing", "abc", TextEncoding::Latin1, 0, ""},
        {"compound text cut inside a UTF-8 segment", "ab\x1B%G✓✓\x1B%@cd",
         TextEncoding::CompoundText, 3, "ab✓"},
        {"compound text cut between two-byte pairs", "\x1B$(B\x30\x21\x30\x22\x30\x23",
         TextEncoding::CompoundText, 2, kReplacement + kReplacement},
        {"compound text cut right after an escape", "ab\x1B-A\xE9", TextEncoding::CompoundText, 2,
         "ab"},
        {"compound text ends at a NUL inside a segment", "\x1B%G✓\0✓\x1B%@"s,
         TextEncoding::CompoundText, 249, "✓"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(DecodeText(row.Bytes, row.Encoding, row.Limit), row.Expected);
    }
}

// Start drops a tail that the next bytes could still complete: E2 9C may become ✓, so only "ab" is
// certain, while Whole replaces it. E2 followed by a parenthesis is settled and is replaced in
// both. Half of a two-byte pair counts at once even in Start, since it yields one replacement
// whatever follows.
TEST(X11Text, TheStartOfAPropertyLeavesOutWhatTheRestCouldChange) {
    const struct {
        const char* Name;
        std::string Bytes;
        TextEncoding Encoding;
        std::string Start;
        std::string Whole;
    } rows[] = {
        {"UTF-8 cut inside a character", "ab\xE2\x9C", TextEncoding::Utf8, "ab",
         "ab" + kReplacement},
        {"UTF-8 ill-formed before the end", "ab\xE2(\xF0", TextEncoding::Utf8,
         "ab" + kReplacement + "(", "ab" + kReplacement + "(" + kReplacement},
        {"a NUL makes it whole", "ab\0\xE2"s, TextEncoding::Utf8, "ab", "ab"},
        {"Latin-1 has nothing to cut", "ab\xE2", TextEncoding::Latin1, "abâ", "abâ"},
        {"UTF-8 segment cut inside a character", "a\x1B%G\xE2\x9C", TextEncoding::CompoundText, "a",
         "a" + kReplacement},
        {"UTF-8 segment cut inside its terminator", "a\x1B%Gb\x1B%", TextEncoding::CompoundText,
         "ab", "ab\x1B%"},
        {"UTF-8 segment cut after its ESC", "a\x1B%Gb\x1B", TextEncoding::CompoundText, "ab",
         "ab\x1B"},
        {"escape cut", "a\x1B%", TextEncoding::CompoundText, "a", "a"},
        {"two-byte pair cut", "\x1B$(B\x30", TextEncoding::CompoundText, kReplacement,
         kReplacement},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(DecodeText(row.Bytes, row.Encoding, 249, Extent::Start), row.Start);
        EXPECT_EQ(DecodeText(row.Bytes, row.Encoding, 249, Extent::Whole), row.Whole);
    }
}

// Any type other than the three named ones is read as UTF-8, provided the format is 8. Format 0 is
// what an X server reports for a property the window lacks, so that case must give no encoding
// either.
TEST(X11Text, OnlyFormat8HoldsTextAndItsTypeSaysHowToReadIt) {
    const struct {
        TextType Type;
        int Format;
        std::optional<TextEncoding> Encoding;
    } rows[] = {
        {TextType::Utf8String, 8, TextEncoding::Utf8},
        {TextType::String, 8, TextEncoding::Latin1},
        {TextType::CompoundText, 8, TextEncoding::CompoundText},
        {TextType::Other, 8, TextEncoding::Utf8},
        {TextType::String, 16, std::nullopt},
        {TextType::Utf8String, 32, std::nullopt},
        {TextType::CompoundText, 0, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TextEncodingOf(row.Type, row.Format), row.Encoding)
            << static_cast<int>(row.Type) << "/" << row.Format;
    }
}

// A property as an X server hands it out: from an offset in 32-bit units, at
// most so many units, and how many bytes follow.
class PropertyOnServer {
  public:
    explicit PropertyOnServer(std::string bytes) : bytes_(std::move(bytes)) {}

    // Both ends are held to the property's size, which also keeps substr from throwing on an
    // offset past the end. With five bytes, Part(0, 1) gives four and says one follows; Part(1, 1)
    // gives the last and says none does.
    PropertyPart Part(std::uint32_t offsetUnits, std::uint32_t lengthUnits) const {
        const std::size_t start =
            std::min<std::size_t>(std::size_t{offsetUnits} * 4, bytes_.size());
        const std::size_t end =
            std::min<std::size_t>(start + std::size_t{lengthUnits} * 4, bytes_.size());
        return {bytes_.substr(start, end - start), static_cast<std::uint32_t>(bytes_.size() - end)};
    }

    // Only the first part has its size set here; ReadText chooses the offset and length of the
    // later ones.
    std::string Read(std::uint32_t firstUnits, TextField field, TextEncoding encoding,
                     std::size_t limit) {
        return ReadText(Part(0, firstUnits), field, encoding, limit,
                        [this](std::uint32_t offset, std::uint32_t length) {
                            ++readsMore;
                            return std::optional(Part(offset, length));
                        });
    }

    // Counts the parts after the first and is never reset, so each row needs a PropertyOnServer of
    // its own.
    int readsMore = 0;

  private:
    std::string bytes_;
};

// A title of 300 characters, each written its own way in compound text.
std::string CompoundTitle(std::string_view character) {
    return Repeat(character, 300);
}

TEST(X11Text, ATextIsReadOnUntilItHoldsItsCharactersOrThePropertyEnds) {
    // Six bytes for one character, four of them the escape: the first 1,000 bytes hold only 166
    // such characters, short of 249.
    const std::string jisPair = "\x1B$(B\x30\x21";
    const struct {
        const char* Name;
        std::string Property;
        // A title ends at the first NUL, so nothing beyond it is worth reading. A class begins
        // after that NUL, so a 3,000-byte instance must be read past before the class is found.
        TextField Field;
        TextEncoding Encoding;
        std::string Expected;
        int MaxReadsMore;  // -1: any number, as long as the text is whole
    } rows[] = {
        {"ASCII needs no more", std::string(300, 'a'), TextField::Title, TextEncoding::Utf8,
         std::string(249, 'a'), 0},
        {"four-byte characters need no more", Repeat("𝄞", 300), TextField::Title,
         TextEncoding::Utf8, Repeat("𝄞", 249), 0},
        {"Latin-1 needs no more", std::string(300, '\xE9'), TextField::Title, TextEncoding::Latin1,
         Repeat("é", 249), 0},
        {"a short title is whole at once", "Notes", TextField::Title, TextEncoding::Utf8, "Notes",
         0},
        {"compound text of six bytes a character", CompoundTitle(jisPair), TextField::Title,
         TextEncoding::CompoundText, Repeat(kReplacement, 249), 1},
        {"compound text of a UTF-8 segment a character", CompoundTitle("\x1B%G\xE2\x9C\x93\x1B%@"),
         TextField::Title, TextEncoding::CompoundText, Repeat("✓", 249), 1},
        {"compound text of a Latin-1 designation a character", CompoundTitle("\x1B-A\xE9"),
         TextField::Title, TextEncoding::CompoundText, Repeat("é", 249), 1},
        {"a long run of escapes before the text", Repeat("\x1B(B", 20000) + std::string(300, 'z'),
         TextField::Title, TextEncoding::CompoundText, std::string(249, 'z'), -1},
        {"a long direction mark before the text", "\x9B" + std::string(5000, '1') + "]ok",
         TextField::Title, TextEncoding::CompoundText, "ok", -1},
        {"compound text ending at a NUL is not read on", "ab\0"s + CompoundTitle(jisPair),
         TextField::Title, TextEncoding::CompoundText, "ab", 0},
        {"compound text that ends short", CompoundTitle(jisPair).substr(0, 6 * 200),
         TextField::Title, TextEncoding::CompoundText, Repeat(kReplacement, 200), 1},
        {"a class after a long instance", std::string(3000, 'i') + "\0Klass\0"s, TextField::Class,
         TextEncoding::Latin1, "Klass", -1},
        {"a class of compound text read on", "i\0"s + CompoundTitle(jisPair), TextField::Class,
         TextEncoding::CompoundText, Repeat(kReplacement, 249), 1},
        {"an instance alone has no class", std::string(3000, 'i'), TextField::Class,
         TextEncoding::Latin1, "", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        PropertyOnServer property(row.Property);
        // 250 units are 1,000 bytes, and 249 characters of four bytes take 996, so the plain UTF-8
        // and Latin-1 titles fit in the first part. At nine bytes a character the text runs beyond
        // byte 2,200, so the single further read allowed must bring more than the first did.
        EXPECT_EQ(property.Read(250, row.Field, row.Encoding, 249), row.Expected);
        if (row.MaxReadsMore >= 0) {
            EXPECT_LE(property.readsMore, row.MaxReadsMore);
        }
    }
}

TEST(X11Text, APropertyReadInSmallPartsIsReadWhole) {
    const struct {
        const char* Name;
        // One unit is four bytes, which puts the cut inside something: "ab" F0 9D leaves 𝄞 half
        // read. Its two halves must be joined before decoding, or each would turn into a
        // replacement.
        std::uint32_t FirstUnits;
        std::size_t Limit;
        std::string Property;
        TextEncoding Encoding;
        std::string Expected;
    } rows[] = {
        // The fuzz target's finding (tests/fuzz/regressions/x11_text): the
        // first reply held fewer characters than the limit, and the text
        // came back short.
        {"fuzz finding: four bytes of five", 1, 8, "\xD8\x09;};", TextEncoding::Utf8,
         kReplacement + "\t;};"},
        {"a character cut between replies", 1, 3, "ab\xF0\x9D\x84\x9Ez", TextEncoding::Utf8, "ab𝄞"},
        {"a UTF-8 segment's end cut between replies", 2, 4, "\x1B%Gabc\x1B%@de",
         TextEncoding::CompoundText, "abcd"},
        {"an escape cut between replies", 1, 3, "ab\x1B-A\xE9", TextEncoding::CompoundText, "abé"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        PropertyOnServer property(row.Property);
        EXPECT_EQ(property.Read(row.FirstUnits, TextField::Title, row.Encoding, row.Limit),
                  row.Expected);
    }
}

TEST(X11Text, WhatWasReadIsKeptWhenThePropertyCannotBeReadOn) {
    const std::string title = Repeat("\x1B%G\xE2\x9C\x93\x1B%@", 300);
    const PropertyOnServer property(title);
    int reads = 0;
    const std::string text =
        ReadText(property.Part(0, 250), TextField::Title, TextEncoding::CompoundText, 249,
                 [&reads](std::uint32_t, std::uint32_t) -> std::optional<PropertyPart> {
                     ++reads;
                     return std::nullopt;
                 });
    // A failed read is not tried again. Of the first 1,000 bytes, 999 are whole segments and the
    // last is the ESC of the next one, which must leave no trace in the text.
    EXPECT_EQ(reads, 1);
    // 1,000 bytes hold 111 whole segments of nine bytes.
    EXPECT_EQ(text, Repeat("✓", 111));
}

// The second string ends at a NUL or at the end of the property, and what follows it is ignored.
// With fewer than two strings the class is empty; the first string is never used in its place.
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
        // PrintToString writes a NUL as a visible escape, so the rows with and without a closing
        // NUL can be told apart.
        SCOPED_TRACE(::testing::PrintToString(property));
        EXPECT_EQ(WmClassOf(property), expected);
    }
}

}  // namespace
}  // namespace quillmere::x11
