#pragma once

// What the fuzz targets check their parsers' answers with, written apart
// from the code under test so that it does not share its mistakes.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::fuzz {

// A broken promise: libFuzzer keeps the input that broke it.
[[noreturn]] inline void Fail(const char* promise, std::string_view detail = {}) {
    std::fprintf(stderr, "broken promise: %s\n", promise);
    if (!detail.empty()) {
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
    }
    std::abort();
}

#define QUILLMERE_FUZZ_EXPECT(condition, ...)     \
    do {                                          \
        if (!(condition)) {                       \
            ::quillmere::fuzz::Fail(__VA_ARGS__); \
        }                                         \
    } while (false)

// The code points of valid UTF-8 (no overlong form, no surrogate, nothing
// above U+10FFFF), or nothing when the bytes are not valid UTF-8.
inline std::optional<std::vector<char32_t>> CodePoints(std::string_view utf8) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t point = 0;
        if ((lead & 0x80) == 0) {
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            point = lead & 0x07;
        } else {
            return std::nullopt;
        }
        if (utf8.size() - i <= static_cast<std::size_t>(extra)) {
            return std::nullopt;  // cut by the end
        }
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            point = (point << 6) | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (point < kSmallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return std::nullopt;
        }
        points.push_back(point);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return points;
}

inline std::string Utf8Of(const std::vector<char32_t>& points) {
    std::string out;
    for (const char32_t point : points) {
        if (point < 0x80) {
            out += static_cast<char>(point);
        } else if (point < 0x800) {
            out += static_cast<char>(0xC0 | (point >> 6));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            out += static_cast<char>(0xE0 | (point >> 12));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (point >> 18));
            out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    return out;
}

// Valid UTF-8 of at most maxCharacters code points; fails otherwise.
inline std::vector<char32_t> ExpectText(std::string_view text, std::size_t maxCharacters,
                                        const char* what) {
    auto points = CodePoints(text);
    QUILLMERE_FUZZ_EXPECT(points.has_value(), what, "not valid UTF-8");
    QUILLMERE_FUZZ_EXPECT(points->size() <= maxCharacters, what, "longer than its limit");
    return *points;
}

// The first n code points of valid UTF-8.
inline std::string FirstCharacters(std::string_view utf8, std::size_t n) {
    auto points = CodePoints(utf8);
    QUILLMERE_FUZZ_EXPECT(points.has_value(), "whole text", "not valid UTF-8");
    if (points->size() > n) {
        points->resize(n);
    }
    return Utf8Of(*points);
}

// Arguments split at NUL bytes.
inline std::vector<std::string> SplitAtNul(std::string_view bytes) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\0') {
            if (i > start || i < bytes.size()) {
                parts.emplace_back(bytes.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace quillmere::fuzz
