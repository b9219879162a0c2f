// X11 text properties as (type, format, bytes), read as the binding reads
// them: the first reply of some units, then more while the text is short.
//
// Input: type, format, units of the first reply - 1, character limit (255
// for the binding's 249), field (low bit: the class of WM_CLASS), a cut
// point, then the property's bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "desktop/x11_text.h"
#include "fuzz_check.h"

namespace {

using namespace quillmere;
using namespace quillmere::x11;
using namespace quillmere::fuzz;

constexpr std::size_t kHeader = 6;

PropertyPart PartOf(std::string_view property, std::uint64_t offsetUnits,
                    std::uint64_t lengthUnits) {
    const std::size_t start = std::min<std::uint64_t>(offsetUnits * 4, property.size());
    const std::size_t end = std::min<std::uint64_t>(start + lengthUnits * 4, property.size());
    return {std::string(property.substr(start, end - start)),
            static_cast<std::uint32_t>(property.size() - end)};
}

// The field's bytes in the whole property, and whether they end at a NUL.
std::string_view FieldIn(std::string_view property, TextField field) {
    if (field == TextField::Class) {
        return WmClassOf(property);
    }
    return property.substr(0, property.find('\0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) {
        return 0;
    }
    static constexpr TextType kTypes[] = {TextType::Utf8String, TextType::String,
                                          TextType::CompoundText, TextType::Other};
    const TextType type = kTypes[data[0] % 4];
    const int format = data[1];
    const std::uint32_t firstUnits = data[2] + 1u;
    const std::size_t limit = data[3] == 255 ? 249 : data[3];
    const TextField field = (data[4] & 1) != 0 ? TextField::Class : TextField::Title;
    const std::string_view property(reinterpret_cast<const char*>(data) + kHeader, size - kHeader);
    const std::size_t cut = property.empty() ? 0 : data[5] * property.size() / 255;

    const auto encoding = TextEncodingOf(type, format);
    QUILLMERE_FUZZ_EXPECT(encoding.has_value() == (format == 8), "only format 8 holds text");
    if (!encoding) {
        return 0;
    }

    const std::string_view fieldBytes = FieldIn(property, field);
    const std::string whole = DecodeText(fieldBytes, *encoding, SIZE_MAX);
    ExpectText(whole, SIZE_MAX, "decoded text");

    // Whatever the start read so far, its text is the start of the whole's.
    const std::string start = DecodeText(fieldBytes.substr(0, std::min(cut, fieldBytes.size())),
                                         *encoding, SIZE_MAX, Extent::Start);
    ExpectText(start, SIZE_MAX, "text of a start");
    QUILLMERE_FUZZ_EXPECT(whole.starts_with(start), "the start's text is the whole's start", start);

    // Read in parts, the text is the whole's, cut at the limit on a whole
    // character.
    const PropertyPart first = PartOf(property, 0, firstUnits);
    std::uint64_t readTo = first.Bytes.size();
    int readsMore = 0;
    const std::string text =
        ReadText(first, field, *encoding, limit, [&](std::uint32_t offset, std::uint32_t length) {
            QUILLMERE_FUZZ_EXPECT(std::uint64_t{offset} * 4 == readTo,
                                  "reads on where the last part ended");
            QUILLMERE_FUZZ_EXPECT(length > 0, "asks for something");
            QUILLMERE_FUZZ_EXPECT(readTo < property.size(), "asks only while bytes remain");
            ++readsMore;
            PropertyPart part = PartOf(property, offset, length);
            readTo += part.Bytes.size();
            return std::optional(std::move(part));
        });
    ExpectText(text, limit, "text read");
    QUILLMERE_FUZZ_EXPECT(text == FirstCharacters(whole, limit),
                          "the text read is the whole text cut at the limit", text);

    // One reply is enough when it holds the whole field, and for ordinary
    // titles: no character of UTF-8 or Latin-1 takes more than four bytes.
    const bool firstHoldsAll = first.BytesAfter == 0 || (field == TextField::Title &&
                                                         fieldBytes.size() < first.Bytes.size());
    const bool ordinaryTitle = field == TextField::Title &&
                               *encoding != TextEncoding::CompoundText &&
                               first.Bytes.size() >= 4 * limit;
    if (firstHoldsAll || ordinaryTitle) {
        QUILLMERE_FUZZ_EXPECT(readsMore == 0, "one reply for a text it holds");
    }

    // Independent of the decoders: Latin-1 is one character a byte, and
    // valid UTF-8 passes unchanged.
    if (*encoding == TextEncoding::Latin1) {
        QUILLMERE_FUZZ_EXPECT(CodePoints(whole)->size() == fieldBytes.size(),
                              "Latin-1 is a character a byte");
    }
    if (*encoding == TextEncoding::Utf8 && CodePoints(fieldBytes)) {
        QUILLMERE_FUZZ_EXPECT(whole == fieldBytes, "valid UTF-8 passes unchanged");
    }
    return 0;
}
