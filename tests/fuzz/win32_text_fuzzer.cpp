// The Win32 text conversion as it runs on Windows, over UTF-16 units.
//
// Input: the character limit, then UTF-16 units, little-endian.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "desktop/win32_text_utf16.h"
#include "fuzz_check.h"

namespace {

bool IsHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quillmere::fuzz::CodePoints;
    using quillmere::fuzz::ExpectText;
    if (size < 1) {
        return 0;
    }
    const std::size_t limit = data[0] == 255 ? 249 : data[0];
    std::u16string units;
    for (std::size_t i = 1; i + 1 < size; i += 2) {
        units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    }

    const std::string text = quillmere::Utf16ToUtf8(std::u16string_view(units), limit);
    const std::vector<char32_t> points = ExpectText(text, limit, "converted text");

    // Each character stands for one unit, or for a pair; an unpaired
    // surrogate became U+FFFD.
    std::size_t at = 0;
    for (const char32_t point : points) {
        QUILLMERE_FUZZ_EXPECT(at < units.size(), "no character out of nothing");
        const char16_t unit = units[at];
        if (point >= 0x10000) {
            QUILLMERE_FUZZ_EXPECT(at + 1 < units.size() && IsHigh(unit) && IsLow(units[at + 1]),
                                  "a character above U+FFFF comes from a pair");
            const char32_t paired = 0x10000 + ((unit - 0xD800) << 10) + (units[at + 1] - 0xDC00);
            QUILLMERE_FUZZ_EXPECT(paired == point, "the pair's character");
            at += 2;
        } else if (point == 0xFFFD && unit != 0xFFFD) {
            const bool unpaired =
                IsLow(unit) || (IsHigh(unit) && (at + 1 == units.size() || !IsLow(units[at + 1])));
            QUILLMERE_FUZZ_EXPECT(unpaired, "U+FFFD only for an unpaired surrogate");
            at += 1;
        } else {
            QUILLMERE_FUZZ_EXPECT(point == unit, "a unit of the basic plane is itself");
            at += 1;
        }
    }
    // Short of the limit only when the units ran out.
    if (points.size() < limit) {
        QUILLMERE_FUZZ_EXPECT(at == units.size(), "every character kept below the limit");
    }
    // The cut falls between characters: the same text with a higher limit
    // starts with this one.
    const std::string all = quillmere::Utf16ToUtf8(std::u16string_view(units), SIZE_MAX);
    QUILLMERE_FUZZ_EXPECT(all.starts_with(text), "the cut text starts the whole");
    QUILLMERE_FUZZ_EXPECT(CodePoints(all).has_value(), "the whole is valid UTF-8");
    return 0;
}
