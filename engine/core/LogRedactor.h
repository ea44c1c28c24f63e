#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Masks secrets before log text is stored or shown: the values of token, password, SMS-code and secret
// fields (key=value, key: value and JSON "key":"value" forms) and the query strings of web addresses.
// The engine log applies it to every message before any sink sees it.
class LogRedactor {
public:
    static std::string Redact(std::string_view text);
};

} // namespace Engine
