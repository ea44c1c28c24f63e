#pragma once

#include <charconv>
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
