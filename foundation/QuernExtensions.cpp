#include "foundation/QuernExtensions.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

namespace Quern {

namespace {

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

template <class T> T Parse(std::string_view text) {
    if (text.empty()) {
        return T{};
    }
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
    }
    T value{};
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
        throw std::invalid_argument("not a number: '" + std::string(text) + "'");
    }
    return value;
}

} // namespace

std::uint8_t QuernExtensions::ToByte(std::string_view text) {
    return Parse<std::uint8_t>(text);
}

std::int32_t QuernExtensions::ToInt32(std::string_view text) {
    return Parse<std::int32_t>(text);
}

std::int64_t QuernExtensions::ToInt64(std::string_view text) {
    return Parse<std::int64_t>(text);
}

float QuernExtensions::ToFloat(std::string_view text) {
    return Parse<float>(text);
}

} // namespace Quern
