/*
 * Checks the arithmetic behind a window's visible rectangle on plain values. ParseExtents turns
 * property values into margins or nothing; VisibleRect takes off the client's own shadow, then
 * adds stated decorations or else falls back on the frame window. NeedsFrameWindow tells
 * beforehand whether that fallback applies.
 */
#include "desktop/x11_visible_rect.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "x11_test_printing.h"

namespace quillmere::x11 {
namespace {

// One value above 4096 discards all four; nothing is clamped. The values are unsigned, so a
// negative one arrives as a huge number and fails the same limit.
TEST(ParseExtents, TakesFourSaneValuesOrNothing) {
    const struct {
        const char* Name;
        std::vector<std::uint32_t> Values;
        std::optional<Extents> Expected;
    } rows[] = {
        {"frame", {1, 1, 24, 1}, Extents{1, 1, 24, 1}},
        {"none drawn", {0, 0, 0, 0}, Extents{0, 0, 0, 0}},
        {"more values than four", {10, 20, 30, 40, 99}, Extents{10, 20, 30, 40}},
        {"at the limit", {4096, 0, 0, 0}, Extents{4096, 0, 0, 0}},
        {"too few", {1, 1, 24}, std::nullopt},
        {"empty", {}, std::nullopt},
        {"absurd", {4097, 0, 0, 0}, std::nullopt},
        {"negative", {0, 0, 0xFFFFFFFF, 0}, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ParseExtents(row.Values), row.Expected) << row.Name;
    }
}

// The numbers of real windows: an xterm of 484 x 316 at 100, 200 in
// metacity's frame (1, 1, 24, 1 drawn around it), a GTK window that draws a
// 26-pixel shadow (23 above) around itself.
TEST(VisibleRect, ChoosesAmongTheWindowItsFrameAndTheirMargins) {
    const TRect xterm{100, 200, 584, 516};
    const TRect frame{99, 176, 585, 517};
    const TRect shadowed{74, 177, 610, 542};
    // Left, right, top, bottom, unlike the corner order of TRect: 100 - 1, 200 - 24, 584 + 1 and
    // 516 + 1 give the frame above.
    const Extents metacity{1, 1, 24, 1};
    const Extents shadow{26, 26, 23, 26};
    const struct {
        const char* Name;
        WindowFacts Facts;
        TRect Expected;
    } rows[] = {
        {"a window of its own", {xterm, {}, false, {}, {}}, xterm},
        {"a client without a frame", {xterm, {}, true, {}, {}}, xterm},
        {"a client in stated decorations", {xterm, {}, true, metacity, {}}, frame},
        {"a client in a frame window", {xterm, {}, true, {}, frame}, frame},
        {"stated decorations win over the frame window",
         {xterm, {}, true, metacity, TRect{0, 0, 1000, 1000}},
         frame},
        {"a client's own shadow is not seen", {shadowed, shadow, true, {}, {}}, xterm},
        {"the shadow comes off before the decorations go on",
         {shadowed, shadow, true, metacity, {}},
         frame},
        {"the shadow comes off a frame window drawn around it",
         {xterm, shadow, true, {}, shadowed},
         TRect{100, 200, 584, 516}},
        {"a shadow wider than the window is nonsense",
         {TRect{0, 0, 40, 40}, Extents{20, 20, 0, 0}, false, {}, {}},
         TRect{0, 0, 40, 40}},
        {"what is not a client keeps no frame",
         {xterm, {}, false, metacity, TRect{0, 0, 1000, 1000}},
         xterm},
    };
    for (const auto& row : rows) {
        // Margins of 20 and 20 would leave no width in a 40-pixel window, so they are ignored and
        // the rectangle stays whole.
        EXPECT_EQ(VisibleRect(row.Facts), row.Expected) << row.Name;
    }
}

// The rectangles stay empty because the answer rests on the client flag and the stated decorations
// alone.
TEST(VisibleRect, LooksForTheFrameWindowOnlyForAClientWithoutStatedDecorations) {
    EXPECT_TRUE(NeedsFrameWindow({TRect{}, {}, true, {}, {}}));
    EXPECT_FALSE(NeedsFrameWindow({TRect{}, {}, true, Extents{1, 1, 1, 1}, {}}));
    EXPECT_FALSE(NeedsFrameWindow({TRect{}, {}, false, {}, {}}));
}

}  // namespace
}  // namespace quillmere::x11
