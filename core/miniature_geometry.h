#pragma once

#include <cstdint>

#include "core/desktop_types.h"

namespace quillmere {

// Bounds of the pictured screen in the main window's client pixels.
struct ReferenceRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    friend bool operator==(const ReferenceRect&, const ReferenceRect&) = default;
};

// A ratio held with exactly 40 significant bits: the value is
// (Negative ? -1 : 1) * Significand * 2^Exponent, with Significand either 0
// or in [2^39, 2^40). Forty bits, not more: placements are truncated, so the
// rounding of the factor decides whole pixels.
struct ScaleFactor {
    bool Negative = false;
    std::uint64_t Significand = 0;
    int Exponent = 0;

    friend bool operator==(const ScaleFactor&, const ScaleFactor&) = default;
};

struct ScaleFactors {
    ScaleFactor FX;
    ScaleFactor FY;
};

struct MiniatureBounds {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    friend bool operator==(const MiniatureBounds&, const MiniatureBounds&) = default;
};

// numerator / denominator rounded to a 64-bit significand (nearest, ties to
// even), then cut to 40 bits, rounding up in magnitude when the first
// dropped bit is set. A zero denominator yields a zero factor.
ScaleFactor MakeScaleFactor(std::int32_t numerator, std::int32_t denominator);

// trunc(factor * value), the product first rounded to a 64-bit significand
// (nearest, ties to even), then cut toward zero. Saturates at the limits of
// a 32-bit integer.
std::int32_t ScaleTruncated(const ScaleFactor& factor, std::int64_t value);

ScaleFactors ComputeFactors(const ReferenceRect& reference, std::int32_t targetWidth,
                            std::int32_t targetHeight);

// Where a window of screen rectangle R would sit on the pictured screen.
MiniatureBounds PlaceWindow(const ScaleFactor& fx, const ScaleFactor& fy,
                            const ReferenceRect& reference, const TRect& window);

}  // namespace quillmere
