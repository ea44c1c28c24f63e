#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace RillSDK {

// JSON value reading for the SDK layer.
class JsonHelper {
public:
    struct ServerError {
        bool isError = false;
        std::string code;
        std::string message;
    };

    // The member `key` of `object` as text: text unchanged; numbers, booleans and null through a 32-bit
    // integer in decimal (fractions rounded half to even); none when missing, not an object, an array, an
    // object, or out of the 32-bit range.
    static std::optional<std::string> TryGetString(const nlohmann::ordered_json* object,
                                                   std::string_view key);
    // Recognises a server error reply {"error": {"code": ..., "message": ...}}. Empty text counts as the
    // error "2001" / "return Empty or Null"; text that is no object with an "error" member is no error.
    static ServerError parseServerError(std::string_view text);
};

} // namespace RillSDK
