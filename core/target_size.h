#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// A target of any size, as given on the command line.
struct TargetSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    friend bool operator==(const TargetSize&, const TargetSize&) = default;
};

inline constexpr std::int32_t kLargestTargetSide = 65535;

// "WxH" (or "WXH"): two whole numbers from 1 to 65535 in decimal digits,
// nothing else, no sign and no spaces. Leading zeros do not count, however
// many there are: "0800x0600" and "08x010000" are 800x600 and 8x10000.
std::optional<TargetSize> ParseTargetSize(std::string_view text);

// Why the text is no target, in words for one line of a message.
std::string TargetSizeProblem(std::string_view text);

}  // namespace quillmere
