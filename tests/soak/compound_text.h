#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmere::soak {

// The UTF-8 text as an X11 program writes it as COMPOUND_TEXT: ASCII as
// it is, Latin-1 and Cyrillic in the right half after their designations
// (ESC - A, ESC - L), Japanese as JIS X 0208 pairs (ESC $ ) B), and
// everything else in UTF-8 segments (ESC % G ... ESC % @).
std::string CompoundText(std::string_view utf8);

// The text as Latin-1 (type STRING), or nothing when a character has no
// place in it.
std::optional<std::string> Latin1(std::string_view utf8);

}  // namespace quillmere::soak
