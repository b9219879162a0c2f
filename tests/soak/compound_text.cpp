/*
 * Turns UTF-8 titles into the byte forms of X11 text properties. CompoundText and Latin1 both step
 * through the text with NextCharacter, whose length moves their loops on. CompoundText gives each
 * character to the first set that holds it, through a Converter for Cyrillic and Japanese, and
 * remembers the set in the right half and whether a UTF-8 segment is open, so that escapes are
 * written only on a change.
 */
#include "compound_text.h"

#include <iconv.h>

#include <cstdint>
#include <stdexcept>

namespace quillmere::soak {
namespace {

constexpr char kEscape = '\x1B';

// One character of UTF-8 from `at`; its length goes to `length`.
char32_t NextCharacter(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at + length > text.size()) {
        throw std::invalid_argument("soak: a title is no valid UTF-8");
    }
    // The mask drops the lead byte's length bits: for é, C3 A9, C3 & 1F is 3, and (3 << 6) | 29
    // gives E9.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return code;
}

// The character in another character set through iconv; empty where it
// has no place there.
class Converter {
  public:
    explicit Converter(const char* to) : handle_(iconv_open(to, "UTF-8")) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("soak: iconv knows no ") + to);
        }
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string Convert(std::string_view character) {
        // Back to the initial state, whatever an earlier failed conversion left behind.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // iconv wants a non-const pointer, hence the copy; NextCharacter's characters have at most
        // four bytes.
        char in[8];
        character.copy(in, sizeof in);
        char out[8];
        char* inAt = in;
        char* outAt = out;
        std::size_t inLeft = character.size();
        std::size_t outLeft = sizeof out;
        if (iconv(handle_, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
            return {};
        }
        return std::string(out, static_cast<std::size_t>(outAt - out));
    }

  private:
    iconv_t handle_;
};

// Accepts exactly `count` bytes from A1 to FE. A failed conversion's empty string has the wrong
// size; EUC-JP's half-width katakana, led by 8E, and its three-byte characters are turned away
// too, which leaves JIS X 0208 pairs.
bool InRightHalf(const std::string& bytes, std::size_t count) {
    if (bytes.size() != count) {
        return false;
    }
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) < 0xA1 || static_cast<unsigned char>(byte) == 0xFF) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string CompoundText(std::string_view utf8) {
    static Converter cyrillic("ISO-8859-5");
    static Converter japanese("EUC-JP");
    // Which set the right half holds; a UTF-8 segment leaves it unknown.
    enum class RightHalf { Unknown, Latin1, Cyrillic, Jis } right = RightHalf::Unknown;
    std::string out;
    bool inUtf8Segment = false;
    // Opening a UTF-8 segment set `right` to Unknown, so after closing one the escape is written
    // again even for the set used before it. ASCII leaves `right` alone: "Café déjà" needs ESC - A
    // only at its first é.
    const auto designate = [&](RightHalf set, std::string_view escape) {
        if (inUtf8Segment) {
            out += {kEscape, '%', '@'};
            inUtf8Segment = false;
        }
        if (right != set) {
            out += escape;
            right = set;
        }
    };
    for (std::size_t at = 0, length = 0; at < utf8.size(); at += length) {
        const char32_t code = NextCharacter(utf8, at, length);
        const std::string_view character = utf8.substr(at, length);
        if (code < 0x80) {
            if (inUtf8Segment) {
                out += {kEscape, '%', '@'};
                inUtf8Segment = false;
                right = RightHalf::Unknown;
            }
            out += static_cast<char>(code);
        } else if (code >= 0xA0 && code <= 0xFF) {
            designate(RightHalf::Latin1, "\x1B-A");
            out += static_cast<char>(code);
        } else if (const std::string byte =
                       code >= 0x400 && code < 0x460 ? cyrillic.Convert(character) : std::string();
                   InRightHalf(byte, 1)) {
            designate(RightHalf::Cyrillic, "\x1B-L");
            out += byte;
        } else if (const std::string pair =
                       code >= 0x3000 ? japanese.Convert(character) : std::string();
                   InRightHalf(pair, 2)) {
            designate(RightHalf::Jis, "\x1B$)B");
            out += pair;
        } else {
            // Takes what the conversions turned down as well as what was never tried, such as the
            // dash U+2014, below the U+3000 where Japanese begins.
            if (!inUtf8Segment) {
                out += {kEscape, '%', 'G'};
                inUtf8Segment = true;
                right = RightHalf::Unknown;
            }
            out += character;
        }
    }
    if (inUtf8Segment) {
        out += {kEscape, '%', '@'};
    }
    return out;
}

// Code points up to FF are their own Latin-1 bytes. A single one beyond gives up the whole text,
// while an empty text yields an empty string, not nullopt.
std::optional<std::string> Latin1(std::string_view utf8) {
    std::string out;
    for (std::size_t at = 0, length = 0; at < utf8.size(); at += length) {
        const char32_t code = NextCharacter(utf8, at, length);
        if (code > 0xFF) {
            return std::nullopt;
        }
        out += static_cast<char>(code);
    }
    return out;
}

}  // namespace quillmere::soak
