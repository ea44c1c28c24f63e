/*
 * Accepts a vector only as a JSON array of exactly three numbers. Both the lenient Find and the
 * throwing Require go through Read, so they agree on what counts as a vector.
 */
#include "engine/assets/Vector3Json.h"

#include <string>

namespace Engine {

std::optional<Vector3> Vector3Json::Read(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 3) {
        return std::nullopt;
    }
    for (const auto& e : v) {
        if (!e.is_number()) {
            return std::nullopt;
        }
    }
    return Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Vector3 Vector3Json::Find(const nlohmann::json& node, std::string_view key, Vector3 fallback) {
    if (!node.is_object()) {
        return fallback;
    }
    const auto it = node.find(key);
    return it == node.end() ? fallback : Read(*it).value_or(fallback);
}

Vector3 Vector3Json::Require(const nlohmann::json& v) {
    if (auto read = Read(v)) {
        return *read;
    }
    // Describes the rejected value for the message: null gives "null", [1, 2] gives "an array of 2
    // elements" and [1, 2, "a"] gives "an array holding a non-number".
    const std::string shape = !v.is_array()   ? std::string(v.type_name())
                              : v.size() == 3 ? std::string("an array holding a non-number")
                                              : "an array of " + std::to_string(v.size()) + " elements";
    throw nlohmann::json::type_error::create(302, "a vector must be three numbers [x, y, z], but is " + shape,
                                             &v);
}

} // namespace Engine
