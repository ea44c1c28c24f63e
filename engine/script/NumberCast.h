#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Engine {

// Conversions from Lua numbers that truncate toward zero like C casts, but saturate where a C cast would be
// undefined (out of range, infinite, NaN gives 0).
class NumberCast {
public:
    // One range test on the way in: a value inside the type's range converts with the truncating cast; NaN
    // fails both comparisons and, like every other value outside, takes the slow path.
    template <class T> static T ToInteger(double value) {
        static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
        constexpr double lowest = static_cast<double>(std::numeric_limits<T>::min());
        // Up to 53 bits the largest value is exact; above, it rounds up to a power of two the cast excludes.
        constexpr double highest = static_cast<double>(std::numeric_limits<T>::max());
        constexpr bool exactHighest = std::numeric_limits<T>::digits <= std::numeric_limits<double>::digits;
        if (value >= lowest && (exactHighest ? value <= highest : value < highest)) [[likely]] {
            return static_cast<T>(value);
        }
        if (std::isnan(value)) {
            return 0;
        }
        return value < lowest ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    }

    static int64_t ToInt64(double value) { return ToInteger<int64_t>(value); }
    static uint64_t ToUint64(double value) { return ToInteger<uint64_t>(value); }

    static float ToFloat(double value) {
        constexpr double largest = std::numeric_limits<float>::max();
        if (value > largest)
            return std::numeric_limits<float>::infinity();
        if (value < -largest)
            return -std::numeric_limits<float>::infinity();
        return static_cast<float>(value);
    }

    // A 32-bit value held as 64 bits: the high word is all ones when the value is negative.
    static uint64_t SignExtend32(uint32_t low) {
        return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(low)));
    }
};

} // namespace Engine
