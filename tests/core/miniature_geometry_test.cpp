/*
 * Pins the scaling arithmetic to fixed expected numbers, without any floating point.
 * ComputeFactors turns a reference rectangle and a target size into a horizontal and a vertical
 * factor, each a sign, a 40-bit significand and a power of two. PlaceWindow then takes both
 * factors, the same reference and a window, and yields the miniature's position and size. The
 * tests follow that path: first the factors and their rounding, then single products, then whole
 * placements, including extreme rectangles and moved offsets.
 */
#include "core/miniature_geometry.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Left, top, width and height. The first two are added after scaling; the last two are the size a
// window filling the target shrinks to, before truncation.
constexpr ReferenceRect kDesignedReference{95, 18, 154, 114};

// The side of the true ratio matters: a factor just below it makes a full-width product fall short
// of a whole number, and truncation then costs a pixel.
enum class Comparison { Below, Exact, Above };

// Compares Significand * 2^Exponent with numerator / denominator exactly.
Comparison CompareWithRatio(const ScaleFactor& factor, std::uint64_t numerator,
                            std::uint64_t denominator) {
    // The ratio is shifted left by -Exponent below, so the exponent has to be negative and the
    // shift less than 64.
    EXPECT_LT(factor.Exponent, 0);
    EXPECT_LE(-factor.Exponent, 60);
    // Both sides are multiplied by denominator * 2^-Exponent, which leaves integers. For 154/1024
    // the significand is 154 * 2^32 and the exponent -42, so both sides come to 154 * 2^42 and the
    // result is Exact.
    const std::uint64_t scaledFactor = factor.Significand * denominator;
    const std::uint64_t scaledRatio = numerator << -factor.Exponent;
    if (scaledFactor < scaledRatio) {
        return Comparison::Below;
    }
    return scaledFactor == scaledRatio ? Comparison::Exact : Comparison::Above;
}

// X is the side on which FX lies of 154/TargetW, and Y the side on which FY lies of 114/TargetH.
struct FactorRow {
    std::int32_t TargetW, TargetH;
    Comparison X, Y;
};

TEST(MiniatureGeometry, FactorsAtThePresetsLieWhereTheFortyBitRoundingPutsThem) {
    const FactorRow rows[] = {
        {640, 480, Comparison::Below, Comparison::Below},
        {800, 600, Comparison::Above, Comparison::Above},
        {1024, 768, Comparison::Exact, Comparison::Exact},
        {1152, 864, Comparison::Above, Comparison::Below},
        {1280, 1024, Comparison::Below, Comparison::Exact},
    };
    for (const FactorRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.TargetW) + "x" + std::to_string(row.TargetH));
        const ScaleFactors f = ComputeFactors(kDesignedReference, row.TargetW, row.TargetH);
        EXPECT_EQ(CompareWithRatio(f.FX, 154, row.TargetW), row.X);
        EXPECT_EQ(CompareWithRatio(f.FY, 114, row.TargetH), row.Y);
    }
}

TEST(MiniatureGeometry, FactorKeepsFortyBitsAndRoundsTheFirstDroppedBitUp) {
    // 1/3 = 0.0101...: the 64-bit quotient is AAAA...AAAB, its 41st bit is
    // set, so the 40 kept bits AAAAAAAAAA round up to AAAAAAAAAB.
    const ScaleFactor third = MakeScaleFactor(1, 3);
    EXPECT_EQ(third.Significand, 0xAAAAAAAAABu);
    EXPECT_EQ(third.Exponent, -41);
    EXPECT_FALSE(third.Negative);

    // A power of two is exact and normalised to a 40-bit significand.
    const ScaleFactor half = MakeScaleFactor(77, 154);
    EXPECT_EQ(half.Significand, std::uint64_t{1} << 39);
    EXPECT_EQ(half.Exponent, -40);

    // The sign is held apart from the significand, so a negative ratio rounds by magnitude, just
    // as its positive twin does.
    const ScaleFactor negative = MakeScaleFactor(-1, 3);
    EXPECT_TRUE(negative.Negative);
    EXPECT_EQ(negative.Significand, third.Significand);
}

// A zero target gives the zero factor instead of a division by zero, and the products that follow
// are zero as well.
TEST(MiniatureGeometry, ZeroOperandsGiveAZeroFactorAndZeroProducts) {
    EXPECT_EQ(MakeScaleFactor(0, 800), ScaleFactor{});
    EXPECT_EQ(MakeScaleFactor(154, 0), ScaleFactor{});
    EXPECT_EQ(ScaleTruncated(ScaleFactor{}, 12345), 0);
    EXPECT_EQ(ScaleTruncated(MakeScaleFactor(154, 800), 0), 0);
}

// Window holds left, top, right and bottom, but Expected holds left, top, width and height.
struct PlacementRow {
    std::int32_t TargetW, TargetH;
    TRect Window;
    MiniatureBounds Expected;
};

TEST(MiniatureGeometry, PlacesWindowsAsTheDesignedTableGives) {
    // Extents are scaled from the window's own width and height, not from its scaled edges. At
    // 800x600 the window from -10 to 90 has width 100, and 19.25 gives 19; scaling the edges to -1
    // and 17 would give 18.
    const PlacementRow rows[] = {
        {640, 480, {0, 0, 640, 480}, {95, 18, 153, 113}},
        {800, 600, {0, 0, 800, 600}, {95, 18, 154, 114}},
        {1024, 768, {0, 0, 1024, 768}, {95, 18, 154, 114}},
        {1152, 864, {0, 0, 1152, 864}, {95, 18, 154, 113}},
        {1280, 1024, {0, 0, 1280, 1024}, {95, 18, 153, 114}},
        {1280, 1024, {0, 0, 1024, 768}, {95, 18, 123, 85}},
        {1024, 768, {-4, -4, 1028, 772}, {95, 18, 155, 115}},
        {800, 600, {-10, -10, 90, 90}, {94, 17, 19, 19}},
        {800, 600, {724, 568, 1024, 768}, {234, 125, 57, 38}},
        {640, 480, {100, 100, 500, 400}, {119, 41, 96, 71}},
        {800, 600, {100, 100, 500, 400}, {114, 37, 77, 57}},
        // The OK button on its way from the desktop to the miniature.
        {800, 600, {500, 400, 575, 423}, {191, 94, 14, 4}},
    };
    for (const PlacementRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.TargetW) + "x" + std::to_string(row.TargetH) + " window " +
                     std::to_string(row.Window.Left) + "," + std::to_string(row.Window.Top));
        const ScaleFactors f = ComputeFactors(kDesignedReference, row.TargetW, row.TargetH);
        EXPECT_EQ(PlaceWindow(f.FX, f.FY, kDesignedReference, row.Window), row.Expected);
    }
}

TEST(MiniatureGeometry, TruncatesTowardZeroOnBothSides) {
    const ScaleFactor f = MakeScaleFactor(154, 800);  // 0.1925 and a hair
    EXPECT_EQ(ScaleTruncated(f, -10), -1);            // -1.925 gives -1, not -2
    EXPECT_EQ(ScaleTruncated(f, 10), 1);
    // The factor lies slightly above 154/800, so the product is a little beyond -154 and truncates
    // to it.
    EXPECT_EQ(ScaleTruncated(f, -800), -154);
    EXPECT_EQ(ScaleTruncated(MakeScaleFactor(-154, 800), 10), -1);
}

TEST(MiniatureGeometry, ExtremeRectanglesNeitherWrapNorOverflow) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const TRect huge{kMin, kMin, kMax, kMax};

    // At 1:1 the width of 2^32 - 1 pixels does not fit and saturates.
    const ScaleFactor one = MakeScaleFactor(800, 800);
    const MiniatureBounds atOne = PlaceWindow(one, one, {0, 0, 800, 600}, huge);
    EXPECT_EQ(atOne.Width, kMax);
    EXPECT_EQ(atOne.Left, kMin);

    // Scaled down it fits, and is positive rather than wrapped around.
    const ScaleFactors f = ComputeFactors(kDesignedReference, 800, 600);
    // The width is 2^32 - 1, which in 32 bits would wrap to -1 and scale to 0. Taken wider, it
    // gives 826781204.29 before truncation.
    const MiniatureBounds scaled = PlaceWindow(f.FX, f.FY, kDesignedReference, huge);
    // Worked out with exact rational arithmetic of the same steps.
    EXPECT_EQ(scaled.Width, 826781204);
    EXPECT_EQ(scaled.Height, 816043786);
    EXPECT_EQ(scaled.Left, -413390602 + 95);
}

// Compared with the 800x600 row for the same window, left goes from 114 to 209 and top from 37 to
// 55, exactly the added 95 and 18.
TEST(MiniatureGeometry, ReferenceOffsetsMoveTheMiniatureAndNothingElse) {
    const ReferenceRect shifted{190, 36, 154, 114};
    const ScaleFactors f = ComputeFactors(shifted, 800, 600);
    EXPECT_EQ(PlaceWindow(f.FX, f.FY, shifted, {100, 100, 500, 400}),
              (MiniatureBounds{209, 55, 77, 57}));
}

}  // namespace
}  // namespace quillmere
