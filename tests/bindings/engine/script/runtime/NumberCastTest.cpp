/*
 * Tables of floating-point inputs and expected integers are run through the number conversion used
 * for script values. One template helper walks a table for any integer type, so covering another
 * width takes only another list.
 */
#include "engine/script/NumberCast.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using Engine::NumberCast;

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

template <class T> struct Case {
    double in;
    T out;
};

template <class T> void ExpectAll(const std::vector<Case<T>>& cases) {
    for (const Case<T>& c : cases) {
        // The input is added to the message because all entries of a table fail at this same line.
        EXPECT_EQ(NumberCast::ToInteger<T>(c.in), c.out) << "from " << c.in;
    }
}

} // namespace

// Truncation toward zero inside the range, saturation at both ends, NaN as 0, for every width and sign;
// the edges are where an exact largest value (up to 32 bits) and a rounded one (64 bits) differ.
TEST(NumberCastTest, IntegersTruncateSaturateAndTakeNanAsZero) {
    ExpectAll<int32_t>({{0, 0},
                        {-0.0, 0},
                        {2.9, 2},
                        {-2.9, -2},
                        {2147483647.0, INT32_MAX},
                        {2147483647.9, INT32_MAX},
                        {2147483648.0, INT32_MAX},
                        {-2147483648.0, INT32_MIN},
                        {-2147483648.9, INT32_MIN},
                        {-2147483649.0, INT32_MIN},
                        {kInf, INT32_MAX},
                        {-kInf, INT32_MIN},
                        {kNan, 0}});
    // Two routes lead to 0 below the range: -0.5 is truncated to it, while -1 is limited to it.
    ExpectAll<uint8_t>({{255.5, 255}, {256, 255}, {-0.5, 0}, {-1, 0}, {kNan, 0}, {7.7, 7}});
    ExpectAll<int16_t>({{32767.5, 32767}, {-32768.5, -32768}, {-40000, -32768}, {1e300, 32767}});
    ExpectAll<uint32_t>({{4294967295.5, UINT32_MAX}, {4294967296.0, UINT32_MAX}, {-0.9, 0}, {-kInf, 0}});
    // The largest 64-bit value has no exact double and rounds up to 2^63, which is already out of
    // range. The next lower double, 2^63 - 1024, must come through unchanged.
    ExpectAll<int64_t>({{9223372036854775808.0, INT64_MAX},
                        {9223372036854774784.0, 9223372036854774784LL},
                        {-9223372036854775808.0, INT64_MIN},
                        {-1e19, INT64_MIN},
                        {-3.5, -3},
                        {kNan, 0}});
    // The same edge without a sign: 2^64 is limited to the maximum, and 2^64 - 2048 is the largest
    // double that still fits.
    ExpectAll<uint64_t>({{18446744073709551616.0, UINT64_MAX},
                         {18446744073709549568.0, 18446744073709549568ULL},
                         {-0.5, 0},
                         {-1e300, 0},
                         {kNan, 0},
                         {kInf, UINT64_MAX}});
}
