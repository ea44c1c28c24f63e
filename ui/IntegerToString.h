#pragma once

#include <array>
#include <memory>
#include <string>

namespace BrixFramework {

// Decimal texts of integers; the texts of MIN_VALUE to MAX_VALUE are made once and then shared, others are
// made on every call.
class IntegerToString {
public:
    using Text = std::shared_ptr<const std::string>;

    static constexpr int MIN_VALUE = -2000;
    static constexpr int MAX_VALUE = 10000;

    // Digits only, a leading "-" for negative values, no grouping.
    static Text GetStringValue(int value);

private:
    static inline std::array<Text, MAX_VALUE - MIN_VALUE + 1> StrCache;
};

} // namespace BrixFramework
