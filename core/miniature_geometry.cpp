/*
 * Turns the ratio of two 32-bit lengths into a 40-bit factor and applies such factors to window
 * coordinates, truncating toward zero. ComputeFactors makes one factor per axis, and PlaceWindow
 * then needs those factors together with the reference they were made from. Each product is held
 * in 128 bits, rounded to 64 significant bits and only then truncated, so changing the order of
 * these steps can move a result by a pixel. Nothing is kept between calls.
 */
#include "core/miniature_geometry.h"

#include <bit>
#include <limits>

namespace quillmere {
namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr int kFactorBits = 40;
constexpr std::uint64_t kFactorLimit = std::uint64_t{1} << kFactorBits;

// Everything is done in integers so that every compiler and processor gives
// the same answer; no long double, no floating-point environment.
struct U128 {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;
};

U128 Multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    // The sum of three values below 2^32 cannot overflow 64 bits. Its upper half is the carry into
    // High, its lower half the upper half of Low.
    const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFu) + (lowHigh & 0xFFFFFFFFu);
    return {aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFFu)};
}

int BitWidth(const U128& value) {
    return value.High != 0 ? 64 + static_cast<int>(std::bit_width(value.High))
                           : static_cast<int>(std::bit_width(value.Low));
}

// value >> shift for 0 < shift < 128.
std::uint64_t ShiftRightLow(const U128& value, int shift) {
    // Handled apart because shifting a 64-bit value by 64 or more is undefined. Below 64 the
    // result holds only the low 64 bits, which is enough for RoundToExtended: its shift leaves
    // exactly 64.
    if (shift >= 64) {
        return value.High >> (shift - 64);
    }
    return (value.Low >> shift) | (value.High << (64 - shift));
}

bool BitAt(const U128& value, int index) {
    return index >= 64 ? ((value.High >> (index - 64)) & 1) != 0 : ((value.Low >> index) & 1) != 0;
}

// Whether any bit below index is set.
bool AnyBitBelow(const U128& value, int index) {
    if (index <= 0) {
        return false;
    }
    if (index >= 64) {
        const int highBits = index - 64;
        // With index 64 no bit of High counts, and the mask shift would be by 64, which is
        // undefined; hence the explicit 0.
        const std::uint64_t highMask = highBits == 0 ? 0 : (~std::uint64_t{0} >> (64 - highBits));
        return value.Low != 0 || (value.High & highMask) != 0;
    }
    return (value.Low & (~std::uint64_t{0} >> (64 - index))) != 0;
}

// A magnitude with a 64-bit significand: Significand * 2^Exponent.
struct Extended {
    std::uint64_t Significand = 0;
    int Exponent = 0;
};

// Rounds a 128-bit integer to a 64-bit significand, nearest, ties to even.
Extended RoundToExtended(const U128& value) {
    const int width = BitWidth(value);
    // Such a value fits exactly and is not normalized: its significand may have fewer than 64
    // bits.
    if (width <= 64) {
        return {value.Low, 0};
    }
    const int shift = width - 64;
    std::uint64_t kept = ShiftRightLow(value, shift);
    // The guard is the highest dropped bit, sticky tells of any bit below it. Guard without sticky
    // is an exact tie, which goes up only when the kept value is odd.
    const bool guard = BitAt(value, shift - 1);
    const bool sticky = AnyBitBelow(value, shift - 1);
    int exponent = shift;
    if (guard && (sticky || (kept & 1) != 0)) {
        ++kept;
        // Rounding up all ones wraps to 0; the true value 2^64 is stored as 2^63 with the exponent
        // one higher.
        if (kept == 0) {
            kept = kTopBit;
            ++exponent;
        }
    }
    return {kept, exponent};
}

std::int32_t SaturateToInt32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

std::uint64_t Magnitude(std::int64_t value) {
    // Negated as unsigned, so that the smallest 64-bit integer gives 2^63 instead of overflowing.
    return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                     : static_cast<std::uint64_t>(value);
}

}  // namespace

ScaleFactor MakeScaleFactor(std::int32_t numerator, std::int32_t denominator) {
    // A zero numerator would never put a set bit into the significand, and the loop below would
    // not end.
    if (numerator == 0 || denominator == 0) {
        return {};
    }
    const std::uint64_t divisor = Magnitude(denominator);
    std::uint64_t remainder = Magnitude(numerator);

    // Long division, one quotient bit at a time, until 64 significant bits
    // stand in the significand; the remainder then says how to round.
    std::uint64_t significand = remainder / divisor;
    remainder %= divisor;
    int exponent = 0;
    // The remainder stays below the divisor, at most 2^31, so doubling it cannot overflow. For 1/2
    // the first step sets the bit and empties the remainder, and 63 more shifts give 2^63 with
    // exponent -64.
    while (std::bit_width(significand) < 64) {
        remainder <<= 1;
        significand <<= 1;
        --exponent;
        if (remainder >= divisor) {
            remainder -= divisor;
            significand |= 1;
        }
    }
    // One further quotient bit serves as the guard; whatever remains after it is sticky.
    remainder <<= 1;
    const bool guard = remainder >= divisor;
    if (guard) {
        remainder -= divisor;
    }
    const bool sticky = remainder != 0;
    if (guard && (sticky || (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) {
            significand = kTopBit;
            ++exponent;
        }
    }

    // Cut to 40 bits; only the first dropped bit decides, so ties and
    // anything beyond them round away from zero.
    constexpr int kDropped = 64 - kFactorBits;
    std::uint64_t kept = significand >> kDropped;
    exponent += kDropped;
    // For 320/800 the kept bits CCCCCCCCCC (hexadecimal) become CCCCCCCCCD. Scaling 5 by that
    // gives 2, whereas the plain cut would give 1.
    if (((significand >> (kDropped - 1)) & 1) != 0) {
        ++kept;
        // A carry to 2^40 is halved without loss, which keeps the significand in its 40-bit range.
        if (kept == kFactorLimit) {
            kept >>= 1;
            ++exponent;
        }
    }
    return {(numerator < 0) != (denominator < 0), kept, exponent};
}

std::int32_t ScaleTruncated(const ScaleFactor& factor, std::int64_t value) {
    if (factor.Significand == 0 || value == 0) {
        return 0;
    }
    const Extended product = RoundToExtended(Multiply(factor.Significand, Magnitude(value)));
    const int exponent = product.Exponent + factor.Exponent;

    // Truncation toward zero is a right shift of the magnitude.
    std::int64_t magnitude = 0;
    // Stands for every magnitude too large for the result; SaturateToInt32 then picks the limit by
    // sign.
    constexpr std::int64_t kBeyondInt32 = std::int64_t{1} << 32;
    if (exponent >= 0) {
        // The test for 32 comes first so that the shift by 32 - exponent is valid. Checking before
        // shifting left also keeps high bits from being lost.
        const bool tooLarge =
            exponent >= 32 || product.Significand > (std::uint64_t{1} << (32 - exponent));
        magnitude =
            tooLarge ? kBeyondInt32 : static_cast<std::int64_t>(product.Significand << exponent);
    } else if (exponent > -64) {
        // Factor 1/2 and value 5 give 5 * 2^39 with exponent -40, hence 2; value -5 gives -2, not
        // -3. At exponents of -64 and below no bit would survive, so the magnitude stays 0.
        const std::uint64_t shifted = product.Significand >> -exponent;
        magnitude = shifted >= static_cast<std::uint64_t>(kBeyondInt32)
                        ? kBeyondInt32
                        : static_cast<std::int64_t>(shifted);
    }
    const bool negative = factor.Negative != (value < 0);
    return SaturateToInt32(negative ? -magnitude : magnitude);
}

ScaleFactors ComputeFactors(const ReferenceRect& reference, std::int32_t targetWidth,
                            std::int32_t targetHeight) {
    // Pictured size over target size, so a target side of 0 gives a zero factor and collapses that
    // axis.
    return {MakeScaleFactor(reference.Width, targetWidth),
            MakeScaleFactor(reference.Height, targetHeight)};
}

MiniatureBounds PlaceWindow(const ScaleFactor& fx, const ScaleFactor& fy,
                            const ReferenceRect& reference, const TRect& window) {
    // Differences in 64 bits: the extremes of a 32-bit rectangle must not wrap.
    const std::int64_t width = std::int64_t{window.Right} - window.Left;
    const std::int64_t height = std::int64_t{window.Bottom} - window.Top;
    MiniatureBounds bounds;
    // The size is scaled from the full difference, not taken between two scaled edges, so it does
    // not change with the window's position.
    bounds.Width = ScaleTruncated(fx, width);
    bounds.Height = ScaleTruncated(fy, height);
    // The offset is truncated before the reference is added: factor 1/2, Top -3 and reference Top
    // 10 give -1 + 10 = 9.
    bounds.Top = SaturateToInt32(std::int64_t{ScaleTruncated(fy, window.Top)} + reference.Top);
    bounds.Left = SaturateToInt32(std::int64_t{ScaleTruncated(fx, window.Left)} + reference.Left);
    return bounds;
}

}  // namespace quillmere
