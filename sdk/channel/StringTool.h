#pragma once

#include <string>
#include <string_view>

// Text helpers of the channel layer.
class StringTool {
public:
    // Every byte as "%" and two lower-case hexadecimal digits.
    static std::string UrlEncode(std::string_view text);
    // MD5 of the ASCII bytes (others become '?') as 32 upper-case hexadecimal digits.
    static std::string MD5StringByString(std::string_view text);
};
