#include "core/target_size.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/miniature_geometry.h"
#include "core/target_resolution.h"
#include "support/fake_desktop.h"
#include "support/recording_view.h"

namespace quillmere {
namespace {

TEST(TargetSize, ReadsWidthByHeightInWholeNumbersFrom1To65535) {
    const struct {
        const char* Text;
        std::optional<TargetSize> Size;
    } rows[] = {
        {"1366x768", TargetSize{1366, 768}},
        {"2560X1440", TargetSize{2560, 1440}},
        {"1x1", TargetSize{1, 1}},
        {"65535x65535", TargetSize{65535, 65535}},
        // Leading zeros do not count, however many; a zero value stays one.
        {"0800x0600", TargetSize{800, 600}},
        {"08x010000", TargetSize{8, 10000}},
        {"000001x0065535", TargetSize{1, 65535}},
        {"0000000000000000000000001920x1080", TargetSize{1920, 1080}},
        {"1920x0000000000000000000001080", TargetSize{1920, 1080}},
        {"00x600", std::nullopt},
        {"600x00000000", std::nullopt},
        {"065536x600", std::nullopt},
        {"0000100000x600", std::nullopt},
        // The fuzz target's finding (tests/fuzz/regressions/target_size):
        // one more leading zero made a target of five digits no target.
        {"05555X5", TargetSize{5555, 5}},
        {"005555X5", TargetSize{5555, 5}},
        {"0x600", std::nullopt},
        {"800x0", std::nullopt},
        {"65536x600", std::nullopt},
        {"800x100000", std::nullopt},
        {"99999999999999999999x600", std::nullopt},
        {"-800x600", std::nullopt},
        {"+800x600", std::nullopt},
        {"800 x 600", std::nullopt},
        {"800x600x1", std::nullopt},
        {"800.5x600", std::nullopt},
        {"800", std::nullopt},
        {"x600", std::nullopt},
        {"800x", std::nullopt},
        {"", std::nullopt},
        {"WxH", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ParseTargetSize(row.Text), row.Size) << '"' << row.Text << '"';
    }
}

TEST(TargetSize, TheProblemNamesTheBadValue) {
    const std::string problem = TargetSizeProblem("0x600");
    EXPECT_NE(problem.find("\"0x600\""), std::string::npos) << problem;
    EXPECT_NE(problem.find("1 to 65535"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
}

// An independent oracle in exact integer arithmetic, 64-bit only so that it
// runs on 32-bit targets too: the factor ref/target as the integer K with
// factor = K / 2^Shift (the quotient by long division to 64 bits, rounded
// to nearest, ties to even, then cut to 40 bits, rounding up when the
// first dropped bit is set), and trunc(factor * v) by exact division. For
// |v| below 2^24 the 64-bit product is exact, so nothing else is rounded.
struct ExactFactor {
    std::uint64_t K = 0;
    int Shift = 0;
};

ExactFactor OracleFactor(std::uint64_t reference, std::uint64_t target) {
    constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
    std::uint64_t q = reference / target;
    std::uint64_t remainder = reference % target;
    int shift = 0;
    while (q < kTopBit) {
        remainder *= 2;
        q *= 2;
        if (remainder >= target) {
            remainder -= target;
            q += 1;
        }
        ++shift;
    }
    const std::uint64_t twice = remainder * 2;
    if (twice > target || (twice == target && (q & 1) != 0)) {
        ++q;
        if (q == 0) {  // carried out of the 64 bits
            q = kTopBit;
            --shift;
        }
    }
    std::uint64_t k = q >> 24;
    if (((q >> 23) & 1) != 0) {
        ++k;
    }
    return {k, shift - 24};
}

std::int64_t OracleTruncated(const ExactFactor& f, std::int64_t v) {
    const std::uint64_t magnitude = static_cast<std::uint64_t>(v < 0 ? -v : v);
    const auto result = static_cast<std::int64_t>((f.K * magnitude) >> f.Shift);
    return v < 0 ? -result : result;
}

TEST(TargetSize, MiniaturesOnTodaysTargetsAreExact) {
    const TargetSize targets[] = {
        {1366, 768},  {1536, 864},  {1920, 1080}, {2560, 1440}, {1280, 720},
        {1280, 800},  {1440, 900},  {1600, 900},  {1680, 1050}, {1920, 1200},
        {2560, 1600}, {3440, 1440}, {3840, 2160}, {1, 1},       {65535, 65535},
    };
    const ReferenceRect references[] = {{95, 18, 154, 114}, {143, 27, 231, 171}};
    for (const ReferenceRect& ref : references) {
        for (const TargetSize& target : targets) {
            const ExactFactor fx = OracleFactor(ref.Width, target.Width);
            const ExactFactor fy = OracleFactor(ref.Height, target.Height);
            const ScaleFactors factors = ComputeFactors(ref, target.Width, target.Height);
            const TRect windows[] = {
                {0, 0, target.Width, target.Height},
                {0, 0, target.Width / 2, target.Height / 3},
                {-8, -8, target.Width + 8, target.Height + 8},
                {target.Width - 1, target.Height - 1, target.Width + 300, target.Height + 200},
                {137, 61, 1161, 829},
                {-1920, 0, 0, 1080},
            };
            for (const TRect& r : windows) {
                SCOPED_TRACE(std::to_string(target.Width) + "x" + std::to_string(target.Height) +
                             " ref " + std::to_string(ref.Width) + " window " +
                             std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
                             std::to_string(r.Right) + "," + std::to_string(r.Bottom));
                const MiniatureBounds placed = PlaceWindow(factors.FX, factors.FY, ref, r);
                EXPECT_EQ(placed.Left, OracleTruncated(fx, r.Left) + ref.Left);
                EXPECT_EQ(placed.Top, OracleTruncated(fy, r.Top) + ref.Top);
                EXPECT_EQ(placed.Width, OracleTruncated(fx, std::int64_t{r.Right} - r.Left));
                EXPECT_EQ(placed.Height, OracleTruncated(fy, std::int64_t{r.Bottom} - r.Top));
            }
        }
    }
}

TEST(TargetSize, TheOracleAgreesWithTheDesignedPresets) {
    // Whole-screen windows at the presets, as designed: one pixel short at
    // 640x480 in both, at 1152x864 in height and at 1280x1024 in width.
    const struct {
        TargetSize Target;
        std::int64_t Width, Height;
    } rows[] = {
        {{640, 480}, 153, 113},  {{800, 600}, 154, 114},   {{1024, 768}, 154, 114},
        {{1152, 864}, 154, 113}, {{1280, 1024}, 153, 114},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(OracleTruncated(OracleFactor(154, row.Target.Width), row.Target.Width),
                  row.Width);
        EXPECT_EQ(OracleTruncated(OracleFactor(114, row.Target.Height), row.Target.Height),
                  row.Height);
    }
}

TEST(TargetSize, AGivenTargetIsTheCaptionsAndTheTrackers) {
    testing::FakeDesktop desktop;
    desktop.ScreenWidth = 1920;
    desktop.ScreenHeight = 1080;
    testing::RecordingView view;
    Tracker tracker{desktop, view};
    TargetResolution resolution{tracker, desktop, view};

    resolution.ChooseSize({1366, 768});
    EXPECT_EQ(view.WindowCaption, "Screen area 1920x1080 To 1366x768");
    EXPECT_EQ(tracker.TargetW, 1366);
    EXPECT_EQ(tracker.TargetH, 768);

    // A preset then chooses as usual.
    resolution.ChooseByTag(0);
    EXPECT_EQ(view.WindowCaption, "Screen area 1920x1080 To 640x480");
}

}  // namespace
}  // namespace quillmere
