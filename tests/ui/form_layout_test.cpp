#include "ui/form_layout.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quillmere::ui {
namespace {

// Worked by hand from the designed table: every edge times dpi/96, halves
// rounded up (95 * 1.25 = 118.75 -> 119, 18 * 1.25 = 22.5 -> 23, ...).
struct ScaledRow {
    int Dpi;
    int ClientWidth, ClientHeight;
    LayoutBounds ImRef;
    LayoutBounds SpeedButton5;
    LayoutBounds Panel1;
    int LabelLineHeight;
};

TEST(FormLayout, ScalesEveryEdgeToTheDpi) {
    const ScaledRow rows[] = {
        {96, 275, 228, {95, 18, 154, 114}, {5, 129, 65, 23}, {0, 179, 275, 49}, 14},
        {120, 344, 285, {119, 23, 192, 142}, {6, 161, 82, 29}, {0, 224, 344, 61}, 18},
        {144, 413, 342, {143, 27, 231, 171}, {8, 194, 97, 34}, {0, 269, 413, 73}, 21},
        {192, 550, 456, {190, 36, 308, 228}, {10, 258, 130, 46}, {0, 358, 550, 98}, 28},
    };
    for (const ScaledRow& row : rows) {
        SCOPED_TRACE("dpi " + std::to_string(row.Dpi));
        const ScaledLayout scaled = LayoutAtDpi(row.Dpi);
        EXPECT_EQ(scaled.ClientWidth, row.ClientWidth);
        EXPECT_EQ(scaled.ClientHeight, row.ClientHeight);
        EXPECT_EQ(scaled.ImRef, row.ImRef);
        EXPECT_EQ(scaled.SpeedButtons[4], row.SpeedButton5);
        EXPECT_EQ(scaled.Panel1, row.Panel1);
        EXPECT_EQ(scaled.LabelLineHeight, row.LabelLineHeight);
    }
}

// Scaling sizes separately would open one-pixel gaps or overlaps at some
// DPIs; scaled edges keep what touches in the design touching.
TEST(FormLayout, WhatTouchesInTheDesignTouchesAtEveryDpi) {
    for (int dpi = 72; dpi <= 480; ++dpi) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        const ScaledLayout scaled = LayoutAtDpi(dpi);
        EXPECT_EQ(scaled.Panel1.Top + scaled.Panel1.Height, scaled.ClientHeight);
        EXPECT_EQ(scaled.Panel1.Width, scaled.ClientWidth);
        for (const LayoutBounds& button : scaled.SpeedButtons) {
            EXPECT_LE(button.Top + button.Height, scaled.Panel1.Top);
        }
    }
}

TEST(FormLayout, NegativeLengthsRoundAwayFromZeroLikePositiveOnes) {
    EXPECT_EQ(ScaleToDpi(3, 144), 5);  // 4.5
    EXPECT_EQ(ScaleToDpi(-3, 144), -5);
    EXPECT_EQ(ScaleToDpi(-1, 120), -1);  // 1.25
}

TEST(FormLayout, PixelRatiosNameTheirDpi) {
    EXPECT_EQ(DpiOfPixelRatio(1.0), 96);
    EXPECT_EQ(DpiOfPixelRatio(1.25), 120);
    EXPECT_EQ(DpiOfPixelRatio(1.5), 144);
    EXPECT_EQ(DpiOfPixelRatio(2.0), 192);
    // A ratio computed from 144 / 96 in floating point lands a hair off.
    EXPECT_EQ(DpiOfPixelRatio(1.4999999999), 144);
}

// The picture at 80 stretched to 150 %: designed edges 80, 81, 82, 83, 84
// land on 120, 122 (121.5), 123, 125 (124.5), 126.
TEST(FormLayout, StretchesAPictureByItsEdges) {
    EXPECT_EQ(StretchedPixels(80, 4, 144), (std::vector<int>{0, 0, 1, 2, 2, 3}));
    EXPECT_EQ(StretchedPixels(80, 3, 96), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(StretchedPixels(2, 3, 192), (std::vector<int>{0, 0, 1, 1, 2, 2}));
    // 125 %: edges 2, 3, 4, 5, 6 land on 3 (2.5), 4 (3.75), 5, 6 (6.25), 8 (7.5).
    EXPECT_EQ(StretchedPixels(2, 4, 120), (std::vector<int>{0, 1, 2, 3, 3}));
    EXPECT_TRUE(StretchedPixels(80, 0, 144).empty());
}

}  // namespace
}  // namespace quillmere::ui
