/*
 * Turns loosely typed JSON members into text and reads server error replies with the result.
 * parseServerError picks the "error" member and passes it to TryGetString twice, so a numeric code
 * and a textual one come out alike. No state is kept.
 */
#include "foundation/web/JsonHelper.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace RillSDK {

std::optional<std::string> JsonHelper::TryGetString(const nlohmann::ordered_json* object,
                                                    std::string_view key) {
    if (object == nullptr || !object->is_object()) {
        return std::nullopt;
    }
    auto it = object->find(key);
    if (it == object->end()) {
        return std::nullopt;
    }
    const auto& v = *it;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (v.is_string()) {
        return v.get<std::string>();
    }
    if (v.is_boolean()) {
        return v.get<bool>() ? "1" : "0";
    }
    if (v.is_null()) {
        return "0";
    }
    if (v.is_number_integer() || v.is_number_unsigned()) {
        // Unsigned values are compared as unsigned, so a huge one is refused instead of wrapping
        // to a negative number.
        if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)
                                   : v.get<std::int64_t>() < lo || v.get<std::int64_t>() > hi) {
            return std::nullopt;
        }
        return std::to_string(v.get<std::int64_t>());
    }
    if (v.is_number_float()) {
        double rounded = std::nearbyint(v.get<double>()); // the default rounding mode is half to even
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        // 2.5 gives "2" and 3.5 gives "4".
        if (!(rounded >= lo && rounded <= hi)) {
            return std::nullopt;
        }
        return std::to_string(static_cast<std::int32_t>(rounded));
    }
    return std::nullopt;
}

JsonHelper::ServerError JsonHelper::parseServerError(std::string_view text) {
    if (text.empty()) {
        return {true, "2001", "return Empty or Null"};
    }
    // With exceptions off, malformed text becomes a discarded value, which is not an object.
    auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("error")) {
        return {};
    }
    const auto& member = doc["error"];
    // An "error" that is plain text or a number still counts: the null pointer makes both lookups
    // return none and the fallback texts are used.
    const nlohmann::ordered_json* error = member.is_object() ? &member : nullptr;
    auto code = TryGetString(error, "code");
    auto message = TryGetString(error, "message");
    return {true, code && !code->empty() ? *code : "unkown error code",
            message && !message->empty() ? *message : "unkown error msg"};
}

} // namespace RillSDK
