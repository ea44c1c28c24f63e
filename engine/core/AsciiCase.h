#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace Engine {

// Letter case of ASCII text, the same in every C locale: only 'A'..'Z' and 'a'..'z' change; every other
// byte, UTF-8 sequences included, stays as it is.
class AsciiCase {
public:
    static constexpr char Lower(char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    static constexpr char Upper(char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    static constexpr bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

    static std::string Lower(std::string_view text) {
        std::string out(text);
        std::ranges::transform(out, out.begin(), [](char c) { return Lower(c); });
        return out;
    }
    static std::string Upper(std::string_view text) {
        std::string out(text);
        std::ranges::transform(out, out.begin(), [](char c) { return Upper(c); });
        return out;
    }
    static bool Equal(std::string_view a, std::string_view b) {
        return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
    }
};

} // namespace Engine
