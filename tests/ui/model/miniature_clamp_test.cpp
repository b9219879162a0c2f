/*
 * Checks how ClampMiniature cuts a rectangle down to coordinates from -16383 to 16383, leaving one
 * that already fits as it is.
 */
#include "ui/model/miniature_clamp.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace quillmere::ui {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct ClampRow {
    const char* Name;
    std::int32_t Left, Top, Width, Height;
    LayoutBounds Expected;
};

// The edges are clamped, and the size follows from them. Left 100 with width 100000 would end at
// 100100; the far edge is held at 16383, leaving 16383 - 100 = 16283. A rectangle wholly beyond
// the limit keeps no size, and a negative size becomes 0. The widest result is 32766.
TEST(MiniatureClamp, KeepsWhatCanBeSeenWithinSixteenBits) {
    const ClampRow rows[] = {
        {"on the picture", 191, 94, 14, 4, {191, 94, 14, 4}},
        {"empty", 95, 18, 0, 0, {95, 18, 0, 0}},
        {"partly left of the form", -50, -20, 100, 40, {-50, -20, 100, 40}},
        {"reaching far right", 100, 100, 100000, 5, {100, 100, 16283, 5}},
        {"from far left", -100000, 0, 100100, 5, {-16383, 0, 16483, 5}},
        {"wholly far away", 50000, 50000, 10, 10, {16383, 16383, 0, 0}},
        {"the whole int range", kMin, kMin, kMax, kMax, {-16383, -16383, 16382, 16382}},
        {"beyond both sides", -20000, 0, 40000, 1, {-16383, 0, 32766, 1}},
        // The far edge would pass the 32-bit limit; it is formed in 64 bits.
        {"far edge beyond int", kMax, 0, kMax, 10, {16383, 0, 0, 10}},
        {"negative size", 10, 10, -5, -1, {10, 10, 0, 0}},
    };
    for (const ClampRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const LayoutBounds clamped = ClampMiniature(row.Left, row.Top, row.Width, row.Height);
        EXPECT_EQ(clamped, row.Expected);
        // Every window system takes these as 16-bit signed positions and sizes.
        EXPECT_LE(clamped.Width, 32767);
        EXPECT_LE(clamped.Height, 32767);
    }
}

}  // namespace
}  // namespace quillmere::ui
