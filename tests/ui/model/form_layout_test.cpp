#include "ui/model/form_layout.h"

#include <optional>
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

TEST(FormLayout, RoundsHalvesAwayFromZeroBetweenAnyTwoDpis) {
    const struct {
        int Length, From, To, Scaled;
    } rows[] = {
        {3, 96, 144, 5},                          // 4.5
        {-3, 96, 144, -5},    {-1, 96, 120, -1},  // -1.25
        {287, 144, 120, 239},                     // 239.17
        {141, 144, 120, 118},                     // 117.5
        {-45, 144, 120, -38},                     // -37.5
        {239, 120, 192, 382},                     // 382.4
        {7, 97, 194, 14},                         // an odd DPI, exactly twice
        {1, 192, 96, 1},                          // 0.5
        {0, 120, 144, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ScaleBetweenDpis(row.Length, row.From, row.To), row.Scaled)
            << row.Length << " from " << row.From << " to " << row.To;
    }
}

TEST(FormLayout, CentresTheOuterBoundsInTheArea) {
    const struct {
        LayoutBounds Area;
        int Width, Height;
        LayoutBounds Centred;
    } rows[] = {
        {{0, 0, 1024, 768}, 275, 228, {374, 270, 275, 228}},
        // A frame around the client area of 275 x 228 on Windows at 96 DPI.
        {{0, 0, 1280, 1024}, 281, 257, {499, 383, 281, 257}},
        // A primary screen right of another one.
        {{1920, 0, 1366, 768}, 276, 229, {2465, 269, 276, 229}},
        {{0, 0, 200, 100}, 300, 150, {-50, -25, 300, 150}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CentredIn(row.Area, row.Width, row.Height), row.Centred);
    }
}

TEST(FormLayout, FindsThePresetUnderAPoint) {
    const struct {
        int Dpi, X, Y;
        std::optional<int> Tag;
    } rows[] = {
        {96, 5, 4, 0},                        // the first pixel of the first button
        {96, 69, 26, 0},                      // its last
        {96, 70, 26, {}},                     // beside it
        {96, 37, 30, {}},                     // between the first two
        {96, 37, 140, 4}, {144, 8, 53, 1},    // 5, 35 at 150 %
        {144, 7, 53, {}}, {96, 200, 60, {}},  // the picture
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PresetAt(LayoutAtDpi(row.Dpi), row.X, row.Y), row.Tag)
            << row.X << "," << row.Y << " at " << row.Dpi;
    }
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
