#pragma once

#include <string>
#include <string_view>

namespace BrixFramework {

// Masks secrets before log text is stored or shown: the values of token, password, SMS-code and secret
// fields (key=value, key: value and JSON "key":"value" forms) and the query strings of web addresses.
class LogRedactor {
public:
    static std::string Redact(std::string_view text);
};

} // namespace BrixFramework
