#include "desktop/x11_text.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/text_format.h"

namespace quillmere::x11 {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr char kEscape = 0x1B;
constexpr unsigned char kControlSequenceIntroducer = 0x9B;

void AppendCodePoint(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// The sequence at the start of some bytes: well-formed, or its maximal
// ill-formed prefix, which may be ill-formed only because the bytes end.
struct Sequence {
    std::size_t Length = 0;
    bool WellFormed = false;
    bool CutByTheEnd = false;
};

Sequence SequenceAt(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        return {1, true, false};
    }
    int length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        secondHigh = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return {1, false, false};
    }
    for (int i = 1; i < length; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (at >= bytes.size()) {
            return {at, false, true};
        }
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const bool fits = i == 1 ? InRange(byte, secondLow, secondHigh) : InRange(byte, 0x80, 0xBF);
        if (!fits) {
            return {at, false, false};
        }
    }
    return {static_cast<std::size_t>(length), true, false};
}

std::size_t CountCharacters(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

// Graphic bytes of one half of the byte range: 0x21-0x7E or 0xA1-0xFE.
bool SameHalf(unsigned char lead, char next) {
    const auto byte = static_cast<unsigned char>(next);
    return lead < 0x80 ? InRange(byte, 0x21, 0x7E) : InRange(byte, 0xA1, 0xFE);
}

// Compound text designates character sets into two halves of the byte range.
enum class Charset { Ascii, Latin1Upper, Unknown, UnknownDouble };

class CompoundTextReader {
  public:
    CompoundTextReader(std::string_view bytes, Extent extent) : bytes_(bytes), extent_(extent) {}

    std::string Read() {
        while (at_ < bytes_.size()) {
            const auto byte = static_cast<unsigned char>(bytes_[at_]);
            if (byte == kEscape) {
                ReadEscape();
            } else if (byte == kControlSequenceIntroducer) {
                SkipControlSequence();
            } else if (byte <= 0x20 || byte == 0x7F) {
                // Space and DEL stand for themselves whatever set is
                // designated, even one of two-byte characters.
                out_ += static_cast<char>(byte);
                ++at_;
            } else if (byte < 0x80) {
                ReadGraphic(left_, byte);
            } else if (byte < 0xA0) {
                ++at_;  // C1 controls have no place in compound text.
            } else {
                ReadGraphic(right_, byte);
            }
        }
        return out_;
    }

  private:
    void ReadGraphic(Charset charset, unsigned char byte) {
        switch (charset) {
            case Charset::Ascii:
                out_ += static_cast<char>(byte & 0x7F);
                ++at_;
                return;
            case Charset::Latin1Upper:
                AppendCodePoint(out_, 0x80u | byte);
                ++at_;
                return;
            case Charset::Unknown:
                out_ += kReplacement;
                ++at_;
                return;
            case Charset::UnknownDouble:
                out_ += kReplacement;
                // A pair is two bytes of the same half; a lead byte without
                // its second stands alone.
                at_ += at_ + 1 < bytes_.size() && SameHalf(byte, bytes_[at_ + 1]) ? 2 : 1;
                return;
        }
    }

    // ESC, intermediate bytes 0x20-0x2F, then one final byte 0x30-0x7E.
    void ReadEscape() {
        std::size_t end = at_ + 1;
        while (end < bytes_.size() &&
               InRange(static_cast<unsigned char>(bytes_[end]), 0x20, 0x2F)) {
            ++end;
        }
        if (end >= bytes_.size()) {
            at_ = bytes_.size();
            return;
        }
        const char finalByte = bytes_[end];
        if (!InRange(static_cast<unsigned char>(finalByte), 0x30, 0x7E)) {
            // A broken escape: what follows it is read as if it were not
            // there, rather than taken for its end.
            at_ = end;
            return;
        }
        const std::string_view intermediates = bytes_.substr(at_ + 1, end - at_ - 1);
        at_ = end + 1;

        if (intermediates == "(") {
            left_ = finalByte == 'B' ? Charset::Ascii : Charset::Unknown;
        } else if (intermediates == "-") {
            right_ = finalByte == 'A' ? Charset::Latin1Upper : Charset::Unknown;
        } else if (intermediates == ")") {
            right_ = Charset::Unknown;
        } else if (intermediates == "$(" || intermediates == "$") {
            left_ = Charset::UnknownDouble;
        } else if (intermediates == "$)") {
            right_ = Charset::UnknownDouble;
        } else if (intermediates == "%" && finalByte == 'G') {
            ReadUtf8Segment();
        } else if (intermediates == "%/") {
            SkipExtendedSegment();
        }
    }

    // UTF-8 runs until ESC % @.
    void ReadUtf8Segment() {
        static constexpr std::string_view kEnd = "\x1B%@";
        const std::size_t end = bytes_.find(kEnd, at_);
        if (end != std::string_view::npos) {
            out_ += RepairUtf8(bytes_.substr(at_, end - at_));
            at_ = end + kEnd.size();
            return;
        }
        std::string_view rest = bytes_.substr(at_);
        if (extent_ == Extent::Start) {
            // The end of the segment may be cut: ESC or ESC % at the end.
            for (std::size_t length = kEnd.size() - 1; length > 0; --length) {
                if (rest.ends_with(kEnd.substr(0, length))) {
                    rest.remove_suffix(length);
                    break;
                }
            }
        }
        out_ += RepairUtf8(rest, extent_);
        at_ = bytes_.size();
    }

    // ESC % / F M L: M and L give the length of the rest, in some encoding
    // named inside it that is not one of ours.
    void SkipExtendedSegment() {
        if (at_ + 2 > bytes_.size()) {
            at_ = bytes_.size();
            return;
        }
        const std::size_t length = (static_cast<unsigned char>(bytes_[at_]) & 0x7F) * 128u +
                                   (static_cast<unsigned char>(bytes_[at_ + 1]) & 0x7F);
        at_ += 2 + length;
        out_ += kReplacement;
    }

    // CSI, parameters and intermediates, then a final byte 0x40-0x7E. These
    // only mark the direction of the text.
    void SkipControlSequence() {
        ++at_;
        while (at_ < bytes_.size() &&
               !InRange(static_cast<unsigned char>(bytes_[at_]), 0x40, 0x7E)) {
            ++at_;
        }
        ++at_;
    }

    std::string_view bytes_;
    Extent extent_;
    std::size_t at_ = 0;
    Charset left_ = Charset::Ascii;
    Charset right_ = Charset::Latin1Upper;
    std::string out_;
};

// The bytes of the text in a property read so far, and whether they are
// all of it: a NUL ends a string.
struct FieldBytes {
    std::string_view Bytes;
    bool Ended = false;
};

FieldBytes FieldOf(std::string_view property, TextField field) {
    if (field == TextField::Class) {
        const std::size_t separator = property.find('\0');
        if (separator == std::string_view::npos) {
            return {};
        }
        property.remove_prefix(separator + 1);
    }
    const std::size_t end = property.find('\0');
    return {property.substr(0, end), end != std::string_view::npos};
}

// Enough units for the characters still missing at the rate the text's
// bytes gave them, with a margin; and never less than was read before, so
// that a long run of bytes that give no characters costs few round trips.
std::uint32_t UnitsToAskFor(std::size_t bytesRead, std::size_t textBytes, std::size_t had,
                            std::size_t wanted, std::uint32_t bytesAfter) {
    std::uint64_t bytes = std::max<std::uint64_t>(bytesRead, 4);
    if (had > 0) {
        const std::uint64_t estimate = std::uint64_t{textBytes} * (wanted - had) / had;
        bytes = std::max(bytes, estimate + estimate / 4);
    }
    bytes = std::min<std::uint64_t>(bytes, bytesAfter);
    return static_cast<std::uint32_t>((bytes + 3) / 4);
}

}  // namespace

std::optional<TextEncoding> TextEncodingOf(TextType type, int format) {
    if (format != 8) {
        return std::nullopt;
    }
    switch (type) {
        case TextType::String:
            return TextEncoding::Latin1;
        case TextType::CompoundText:
            return TextEncoding::CompoundText;
        case TextType::Utf8String:
        case TextType::Other:
            break;
    }
    return TextEncoding::Utf8;
}

std::string DecodeText(std::string_view bytes, TextEncoding encoding, std::size_t maxCharacters,
                       Extent extent) {
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) {
        bytes = bytes.substr(0, nul);
        extent = Extent::Whole;
    }
    std::string text;
    switch (encoding) {
        case TextEncoding::Utf8:
            text = RepairUtf8(bytes, extent);
            break;
        case TextEncoding::Latin1:
            text = Latin1ToUtf8(bytes);
            break;
        case TextEncoding::CompoundText:
            text = CompoundTextToUtf8(bytes, extent);
            break;
    }
    return Utf8Prefix(text, maxCharacters);
}

std::string ReadText(PropertyPart first, TextField field, TextEncoding encoding,
                     std::size_t maxCharacters, const ReadPropertyPart& readMore) {
    std::string bytes = std::move(first.Bytes);
    std::uint32_t bytesAfter = first.BytesAfter;
    for (;;) {
        const FieldBytes text = FieldOf(bytes, field);
        const bool whole = text.Ended || bytesAfter == 0;
        std::string decoded =
            DecodeText(text.Bytes, encoding, maxCharacters, whole ? Extent::Whole : Extent::Start);
        const std::size_t had = CountCharacters(decoded);
        // A reply that the property goes on after holds whole units; one
        // that does not cannot be continued.
        if (whole || had >= maxCharacters || bytes.size() % 4 != 0) {
            return decoded;
        }
        const std::uint32_t units =
            UnitsToAskFor(bytes.size(), text.Bytes.size(), had, maxCharacters, bytesAfter);
        auto more = readMore(static_cast<std::uint32_t>(bytes.size() / 4), units);
        if (!more || more->Bytes.empty()) {
            return decoded;
        }
        bytes += more->Bytes;
        bytesAfter = more->BytesAfter;
    }
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        AppendCodePoint(out, static_cast<unsigned char>(byte));
    }
    return out;
}

std::string RepairUtf8(std::string_view bytes, Extent extent) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const Sequence sequence = SequenceAt(bytes);
        if (sequence.CutByTheEnd && extent == Extent::Start) {
            break;
        }
        if (sequence.WellFormed) {
            out += bytes.substr(0, sequence.Length);
        } else {
            out += kReplacement;
        }
        bytes.remove_prefix(sequence.Length);
    }
    return out;
}

std::string CompoundTextToUtf8(std::string_view bytes, Extent extent) {
    return CompoundTextReader(bytes, extent).Read();
}

std::string_view WmClassOf(std::string_view property) {
    const std::size_t separator = property.find('\0');
    if (separator == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = property.substr(separator + 1);
    return rest.substr(0, rest.find('\0'));
}

}  // namespace quillmere::x11
