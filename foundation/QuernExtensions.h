#pragma once

#include <cstdint>
#include <string_view>

namespace Quern {

// Number parsing shared by the framework: empty text gives 0, malformed text throws
// std::invalid_argument, blanks around the number are allowed.
class QuernExtensions {
public:
    static std::uint8_t ToByte(std::string_view text);
    static std::int32_t ToInt32(std::string_view text);
    static std::int64_t ToInt64(std::string_view text);
    static float ToFloat(std::string_view text);
};

} // namespace Quern
