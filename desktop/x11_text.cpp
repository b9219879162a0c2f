#include "desktop/x11_text.h"

#include <cstdint>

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

// The length of the well-formed sequence at the start of bytes, or the
// length of its maximal ill-formed prefix as a negative number.
int SequenceLength(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        return 1;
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
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= bytes.size()) {
            return -i;
        }
        const auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        const bool fits = i == 1 ? InRange(byte, secondLow, secondHigh) : InRange(byte, 0x80, 0xBF);
        if (!fits) {
            return -i;
        }
    }
    return length;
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
    explicit CompoundTextReader(std::string_view bytes) : bytes_(bytes) {}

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
        const std::string_view intermediates = bytes_.substr(at_ + 1, end - at_ - 1);
        const char finalByte = bytes_[end];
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
        const std::size_t end = bytes_.find("\x1B%@", at_);
        const std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
        out_ += RepairUtf8(bytes_.substr(at_, stop - at_));
        at_ = end == std::string_view::npos ? bytes_.size() : end + 3;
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
    std::size_t at_ = 0;
    Charset left_ = Charset::Ascii;
    Charset right_ = Charset::Latin1Upper;
    std::string out_;
};

}  // namespace

std::string DecodeText(std::string_view bytes, TextEncoding encoding, std::size_t maxCharacters) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::string text;
    switch (encoding) {
        case TextEncoding::Utf8:
            text = RepairUtf8(bytes);
            break;
        case TextEncoding::Latin1:
            text = Latin1ToUtf8(bytes);
            break;
        case TextEncoding::CompoundText:
            text = CompoundTextToUtf8(bytes);
            break;
    }
    return Utf8Prefix(text, maxCharacters);
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        AppendCodePoint(out, static_cast<unsigned char>(byte));
    }
    return out;
}

std::string RepairUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const int length = SequenceLength(bytes);
        if (length > 0) {
            out += bytes.substr(0, static_cast<std::size_t>(length));
        } else {
            out += kReplacement;
        }
        bytes.remove_prefix(static_cast<std::size_t>(length > 0 ? length : -length));
    }
    return out;
}

std::string CompoundTextToUtf8(std::string_view bytes) {
    return CompoundTextReader(bytes).Read();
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
