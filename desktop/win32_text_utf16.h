#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmere {

// The conversion behind Win32Utf16ToUtf8, in plain C++ so that the same code
// is compiled for Windows, where the units are wchar_t, and anywhere else,
// where they are char16_t. Keeps at most maxCharacters characters; a
// surrogate pair is one character and is never split, and an unpaired
// surrogate counts as one and becomes U+FFFD.
template <class Unit>
std::string Utf16ToUtf8(std::basic_string_view<Unit> text, std::size_t maxCharacters) {
    static_assert(sizeof(Unit) == 2, "UTF-16 code units");
    const auto isHigh = [](std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto isLow = [](std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    std::string utf8;
    std::size_t at = 0;
    for (std::size_t characters = 0; characters < maxCharacters && at < text.size(); ++characters) {
        std::uint32_t code = static_cast<std::uint16_t>(text[at]);
        ++at;
        if (isHigh(code) && at < text.size() && isLow(static_cast<std::uint16_t>(text[at]))) {
            code =
                0x10000 + ((code - 0xD800) << 10) + (static_cast<std::uint16_t>(text[at]) - 0xDC00);
            ++at;
        } else if (isHigh(code) || isLow(code)) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (code >> 18));
            utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

}  // namespace quillmere
