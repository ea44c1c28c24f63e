#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace Engine {

// Masks secrets before log text is stored or shown: the values of token, password, SMS-code and secret
// fields (key=value, key: value and JSON "key":"value" forms) and the query strings of web addresses.
// The engine log applies it to every message before any sink sees it.
//
// Each pass reads the text once, left to right, so its cost and stack use do not grow with what a server
// put in a value. Only the first `maxBytes` bytes are read (never splitting a UTF-8 sequence); when text
// is left out, a marker saying how much ends the result, and a quoted value cut open is masked to the end.
class LogRedactor {
public:
    static std::string Redact(std::string_view text,
                              std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
};

} // namespace Engine
