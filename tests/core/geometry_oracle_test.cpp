// Checks the integer arithmetic of the miniature against the same steps done
// by an x87-style 80-bit long double, whose 64-bit significand and
// round-to-nearest-even are exactly what the geometry is defined by.

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/miniature_geometry.h"

namespace quillmere {
namespace {

// The oracle relies on long double operations rounding to 64 bits. Where the type has a 53-bit or
// 113-bit significand, quotients and products round elsewhere, so both tests below skip instead of
// comparing.
constexpr bool kHasExtendedLongDouble = std::numeric_limits<long double>::digits == 64;

// Rounds twice, and the order matters: the division rounds to 64 bits, then the integer steps cut
// that to 40. For 1/3 the significand is 0xAAAAAAAAAAAAAAAB with exponent -1; its top 40 bits are
// 0xAAAAAAAAAA, bit 23 is set, and the result is 0xAAAAAAAAAB * 2^-41. The denominator must not be
// zero.
long double OracleFactor(std::int32_t numerator, std::int32_t denominator) {
    const long double quotient = static_cast<long double>(numerator) / denominator;
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(quotient), &exponent);
    // For a non-zero quotient frexp leaves a fraction in [0.5, 1), so this is a whole number below
    // 2^64 with its top bit set, and the cast loses nothing.
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    std::uint64_t kept = significand >> 24;
    if (((significand >> 23) & 1) != 0) {
        ++kept;  // may reach 2^40, which is still exact here
    }
    return std::copysign(std::ldexp(static_cast<long double>(kept), exponent - 40), quotient);
}

// A 40-bit significand converts exactly to a 64-bit one, so the sweep can compare factors with no
// tolerance.
long double ValueOf(const ScaleFactor& factor) {
    const long double magnitude =
        std::ldexp(static_cast<long double>(factor.Significand), factor.Exponent);
    return factor.Negative ? -magnitude : magnitude;
}

// The product rounds to 64 bits first and is then cut toward zero. The clamp has to come before
// the cast, because converting an out-of-range floating value to an integer is undefined.
std::int32_t OracleTruncated(long double factor, std::int64_t value) {
    const long double product = std::trunc(factor * static_cast<long double>(value));
    const long double low = std::numeric_limits<std::int32_t>::min();
    const long double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(product < low ? low : product > high ? high : product);
}

std::vector<std::int64_t> SampleCoordinates() {
    std::vector<std::int64_t> values{0,   1,   -1,  2,    3,    -4,   7,    99,   100,   599,
                                     600, 767, 768, 1023, 1024, 1279, 1280, 4095, 65535, -65536};
    // A 40-bit factor times a value of up to 24 bits fits 64 bits exactly; beyond that the product
    // may round. These samples lie on both sides of that edge.
    constexpr std::int64_t k24 = std::int64_t{1} << 24;
    for (std::int64_t delta = -3; delta <= 3; ++delta) {
        values.push_back(k24 + delta);
        values.push_back(-k24 + delta);
        values.push_back(2 * k24 + delta);
    }
    values.push_back(std::numeric_limits<std::int32_t>::max());
    values.push_back(std::numeric_limits<std::int32_t>::min());
    // A fixed pseudo-random spread over the whole 32-bit range.
    std::uint32_t state = 12345;
    for (int i = 0; i < 40; ++i) {
        state = state * 1103515245u + 12345u;
        values.push_back(static_cast<std::int32_t>(state));
    }
    return values;
}

TEST(GeometryOracle, FactorsAndProductsMatchExtendedPrecisionAcrossTheSweep) {
    if constexpr (!kHasExtendedLongDouble) {
        GTEST_SKIP() << "long double has no 64-bit significand on this compiler; "
                        "the oracle sweep did not run";
    }
    const std::vector<std::int64_t> coordinates = SampleCoordinates();
    long mismatches = 0;
    for (std::int32_t reference = 1; reference <= 400; ++reference) {
        for (std::int32_t target = 1; target <= 4096; ++target) {
            const ScaleFactor factor = MakeScaleFactor(reference, target);
            const long double expected = OracleFactor(reference, target);
            if (ValueOf(factor) != expected) {
                ADD_FAILURE() << reference << "/" << target;
                // Factor and product mismatches share this count, and the test gives up at the
                // 21st to keep the log readable.
                if (++mismatches > 20) {
                    return;
                }
                continue;
            }
            // Every product for a few factors, a few products for all.
            const std::size_t step = (target % 97 == 0) ? 1 : 11;
            // The start shifts with the pair, so neighbouring pairs test different samples.
            // Reference 1 with target 1 starts at index 2 and takes 2, 13, 24 and so on; a step of
            // 1 starts at 0.
            for (std::size_t i = (reference + target) % step; i < coordinates.size(); i += step) {
                const std::int64_t value = coordinates[i];
                if (ScaleTruncated(factor, value) != OracleTruncated(expected, value)) {
                    ADD_FAILURE() << reference << "/" << target << " * " << value;
                    if (++mismatches > 20) {
                        return;
                    }
                }
            }
        }
    }
}

TEST(GeometryOracle, PlacementsMatchExtendedPrecisionForTheDesignedPicture) {
    if constexpr (!kHasExtendedLongDouble) {
        GTEST_SKIP() << "long double has no 64-bit significand on this compiler; "
                        "the oracle sweep did not run";
    }
    const ReferenceRect reference{95, 18, 154, 114};
    const std::vector<std::int64_t> coordinates = SampleCoordinates();
    for (std::int32_t target = 1; target <= 4096; target += 3) {
        const ScaleFactors f = ComputeFactors(reference, target, target * 3 / 4 + 1);
        const long double fx = OracleFactor(reference.Width, target);
        const long double fy = OracleFactor(reference.Height, target * 3 / 4 + 1);
        for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2) {
            const auto left = static_cast<std::int32_t>(coordinates[i]);
            const auto right = static_cast<std::int32_t>(coordinates[i + 1]);
            // Top and bottom are swapped on purpose: a pair 0, 1 gives width 1 and height -1, so
            // negative extents are covered too.
            const TRect window{left, right, right, left};
            const MiniatureBounds placed = PlaceWindow(f.FX, f.FY, reference, window);
            // The factor 1.0L only borrows the clamp: the offset is added in 64 bits after
            // truncation, then the sum is limited to the 32-bit range.
            const std::int32_t expectedLeft =
                OracleTruncated(1.0L, std::int64_t{OracleTruncated(fx, left)} + 95);
            const std::int32_t expectedTop =
                OracleTruncated(1.0L, std::int64_t{OracleTruncated(fy, right)} + 18);
            ASSERT_EQ(placed.Width, OracleTruncated(fx, std::int64_t{right} - left));
            ASSERT_EQ(placed.Height, OracleTruncated(fy, std::int64_t{left} - right));
            ASSERT_EQ(placed.Left, expectedLeft);
            ASSERT_EQ(placed.Top, expectedTop);
        }
    }
}

}  // namespace
}  // namespace quillmere
