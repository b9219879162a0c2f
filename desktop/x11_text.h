#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmere::x11 {

// How the bytes of a text property are to be read, from its type.
enum class TextEncoding { Utf8, Latin1, CompoundText };

// Valid UTF-8 of at most maxCharacters code points from the bytes of a text
// property, which other programs write: the text ends at the first NUL, and
// whatever cannot be read becomes U+FFFD rather than being passed on.
std::string DecodeText(std::string_view bytes, TextEncoding encoding, std::size_t maxCharacters);

// Each byte is the code point of the same value.
std::string Latin1ToUtf8(std::string_view bytes);

// Well-formed sequences pass unchanged; each maximal ill-formed part (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate) becomes
// one U+FFFD.
std::string RepairUtf8(std::string_view bytes);

// ISO 2022 compound text. ASCII, the Latin-1 upper half and UTF-8 segments
// are understood; characters of any other designated set become U+FFFD.
std::string CompoundTextToUtf8(std::string_view bytes);

// WM_CLASS holds the instance name, a NUL, then the class name, whose own
// closing NUL may be missing. The class, or empty when there is no second
// string.
std::string_view WmClassOf(std::string_view property);

}  // namespace quillmere::x11
