#pragma once

// The miniature worked out apart from the code that places it: exact
// rational arithmetic instead of 40-bit factors. The two agree wherever the
// exact product is no whole number, as the factors' error is far below the
// distance to the next whole number; so the lengths given must keep the
// products off whole numbers, which is checked.

#include <cstdint>

#include <gtest/gtest.h>

#include "core/miniature_geometry.h"

namespace quillmere::testing {

// trunc(reference * length / target), exactly.
inline int ExactlyScaled(int reference, int length, int target) {
    const std::int64_t product = std::int64_t{reference} * length;
    EXPECT_NE(product % target, 0)
        << reference << " * " << length << " / " << target << " is whole: pick another length";
    return static_cast<int>(product / target);
}

struct ExactBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    friend bool operator==(const ExactBounds&, const ExactBounds&) = default;
    friend void PrintTo(const ExactBounds& b, std::ostream* out) {
        *out << b.Left << ", " << b.Top << ", " << b.Width << " x " << b.Height;
    }
};

// The miniature of the window at left, top, width x height on the pictured
// screen `reference` for the target.
inline ExactBounds ExactMiniature(const ReferenceRect& reference, int targetWidth, int targetHeight,
                                  int left, int top, int width, int height) {
    return {reference.Left + ExactlyScaled(reference.Width, left, targetWidth),
            reference.Top + ExactlyScaled(reference.Height, top, targetHeight),
            ExactlyScaled(reference.Width, width, targetWidth),
            ExactlyScaled(reference.Height, height, targetHeight)};
}

}  // namespace quillmere::testing
