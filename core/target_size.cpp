/*
 * Reads a target size by splitting the text at its first cross and checking each side on its own;
 * one bad side refuses the whole.
 */
#include "core/target_size.h"

namespace quillmere {
namespace {

// Digits only, 1 to 65535. Leading zeros are allowed, as many as given;
// more significant digits than such a number has are refused before they
// can overflow.
std::optional<std::int32_t> ParseSide(std::string_view digits) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    // Text of zeros alone has no significant digit, and substr would throw on npos. The empty view
    // leaves the value at 0, which the range check refuses.
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    const std::string_view significant = firstSignificant == std::string_view::npos
                                             ? std::string_view()
                                             : digits.substr(firstSignificant);
    // Five digits make at most 99999, which fits in 32 bits; 65536 to 99999 fall to the range
    // check.
    if (significant.size() > 5) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    for (const char c : significant) {
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kLargestTargetSide) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<TargetSize> ParseTargetSize(std::string_view text) {
    const std::size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = ParseSide(text.substr(0, cross));
    // A second cross lands in the height and is refused as a non-digit, as in "640x480x2".
    const auto height = ParseSide(text.substr(cross + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return TargetSize{*width, *height};
}

std::string TargetSizeProblem(std::string_view text) {
    return "bad target \"" + std::string(text) +
           "\": give it as WxH, width and height whole numbers from 1 to 65535";
}

}  // namespace quillmere
