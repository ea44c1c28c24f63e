#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {

// Conversions from Lua numbers that truncate toward zero like C casts, but saturate where a C cast would be
// undefined (out of range, infinite, NaN gives 0).
class NumberCast {
public:
    static int64_t ToInt64(double value) {
        if (std::isnan(value))
            return 0;
        if (value >= 9223372036854775808.0)
            return std::numeric_limits<int64_t>::max();
        if (value < -9223372036854775808.0)
            return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(value);
    }

    static uint64_t ToUint64(double value) {
        if (std::isnan(value) || value <= -1.0)
            return 0;
        if (value >= 18446744073709551616.0)
            return std::numeric_limits<uint64_t>::max();
        return static_cast<uint64_t>(value);
    }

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
