#pragma once

#include <cstdint>

namespace quillmere {

// Opaque window identifier; 0 means "no window". Only compared and printed.
using HWND = std::uint32_t;

// Screen pixels from the top-left corner of the primary monitor.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom lie one past the last pixel, so width is Right - Left.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    friend bool operator==(const TRect&, const TRect&) = default;
};

// The key that holds the description where it is: Shift.
enum class HoldKey { Up, Down };

}  // namespace quillmere
