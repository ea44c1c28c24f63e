#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

namespace Quern::Table {

// Number parsing for table cells: surrounding white space and one leading '+' are allowed, the rest of the
// text must be the number.
class TextNumber {
public:
    template <class T> static std::optional<T> Parse(std::string_view text) {
        text = Trim(text);
        if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
            text.remove_prefix(1);
        }
        T value{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
            return std::nullopt;
        }
        return value;
    }

    // Whole numbers exactly, anything else through a double truncated toward zero; none outside [lo, hi].
    static std::optional<std::int64_t> Whole(std::string_view text, std::int64_t lo, std::int64_t hi) {
        if (auto exact = Parse<std::int64_t>(text)) {
            return *exact >= lo && *exact <= hi ? exact : std::nullopt;
        }
        auto real = Parse<double>(text);
        if (!real || !std::isfinite(*real)) {
            return std::nullopt;
        }
        const double t = std::trunc(*real);
        if (t < static_cast<double>(lo) || t > static_cast<double>(hi)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(t);
    }

    static std::string_view Trim(std::string_view text) {
        constexpr std::string_view space = " \t\r\n\v\f";
        size_t first = text.find_first_not_of(space);
        if (first == std::string_view::npos) {
            return {};
        }
        return text.substr(first, text.find_last_not_of(space) - first + 1);
    }
};

} // namespace Quern::Table
