/*
 * Cuts and trims UTF-8 text bytewise and prints window handles, without state.
 */
#include "core/text_format.h"

namespace quillmere {
namespace {

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string Utf8Prefix(std::string_view text, std::size_t maxCharacters) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i])) {
            // The cut waits for the start of the next character, so the last one kept has all its
            // continuation bytes.
            if (characters == maxCharacters) {
                return std::string(text.substr(0, i));
            }
            ++characters;
        }
    }
    return std::string(text);
}

std::string TrimTrailingControls(std::string_view text) {
    std::size_t end = text.size();
    // Unsigned, because bytes above 127 could otherwise compare as negative and be trimmed.
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32) {
        --end;
    }
    return std::string(text.substr(0, end));
}

std::string FormatHandle(HWND handle) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    // Handle 0 gives "0000", 0x1A2B3 gives "1A2B3".
    for (std::uint32_t rest = handle; rest != 0 || digits.size() < 4; rest >>= 4) {
        digits.insert(digits.begin(), kDigits[rest & 0xF]);
    }
    return digits;
}

}  // namespace quillmere
