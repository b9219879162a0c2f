#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere::x11 {

// How the bytes of a text property are to be read, from its type.
enum class TextEncoding { Utf8, Latin1, CompoundText };

// The types a text property comes in, as far as reading it goes.
enum class TextType { Utf8String, String, CompoundText, Other };

// How WM_NAME or WM_CLASS of this type and format is read; nothing when it
// holds no text, as a format other than 8 does. Another type is most likely
// UTF-8.
std::optional<TextEncoding> TextEncodingOf(TextType type, int format);

// Whether bytes are a property's whole value or only the start of it that
// has been read so far.
enum class Extent { Whole, Start };

// Valid UTF-8 of at most maxCharacters code points from the bytes of a text
// property, which other programs write: the text ends at the first NUL, and
// whatever cannot be read becomes U+FFFD rather than being passed on. Of a
// Start, the text leaves out what the bytes still to come could change (a
// cut character, a cut escape), so that it is always the start of the text
// of the whole.
std::string DecodeText(std::string_view bytes, TextEncoding encoding, std::size_t maxCharacters,
                       Extent extent = Extent::Whole);

// What one GetProperty reply gave: bytes of the property from some offset
// on, and how many bytes of it follow them.
struct PropertyPart {
    std::string Bytes;
    std::uint32_t BytesAfter = 0;
};

// Asks for lengthUnits 32-bit units of the same property from offsetUnits
// on; nothing when it can no longer be read as it was.
using ReadPropertyPart = std::function<std::optional<PropertyPart>(std::uint32_t offsetUnits,
                                                                   std::uint32_t lengthUnits)>;

// Which string of the property is the text: all of it (a title), or the
// second of two (the class in WM_CLASS).
enum class TextField { Title, Class };

// The text of a property of which one reply gave the first part. More of
// the property is read only while the text had holds fewer than
// maxCharacters and the property goes on: a character of compound text can
// take any number of bytes, yet the limit counts characters.
std::string ReadText(PropertyPart first, TextField field, TextEncoding encoding,
                     std::size_t maxCharacters, const ReadPropertyPart& readMore);

// Each byte is the code point of the same value.
std::string Latin1ToUtf8(std::string_view bytes);

// Well-formed sequences pass unchanged; each maximal ill-formed part (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate) becomes
// one U+FFFD. Of a Start, a sequence cut by the end is left out.
std::string RepairUtf8(std::string_view bytes, Extent extent = Extent::Whole);

// ISO 2022 compound text. ASCII, the Latin-1 upper half and UTF-8 segments
// are understood; characters of any other designated set become U+FFFD.
std::string CompoundTextToUtf8(std::string_view bytes, Extent extent = Extent::Whole);

// WM_CLASS holds the instance name, a NUL, then the class name, whose own
// closing NUL may be missing. The class, or empty when there is no second
// string.
std::string_view WmClassOf(std::string_view property);

}  // namespace quillmere::x11
