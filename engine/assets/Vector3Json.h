#pragma once

#include "engine/core/math/Vector3.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace Engine {

// A stored 3-vector: a JSON array of exactly three numbers, [x, y, z]. Anything else (an object, a shorter
// or longer array, an element that is no number) is no vector.
class Vector3Json {
public:
    // The vector `v` holds; none when it holds no vector.
    static std::optional<Vector3> Read(const nlohmann::json& v);
    // The vector under `key` of the object `node`; `fallback` when `node` is no object, the key is missing or
    // its value is no vector (an optional placement such as a template node's position).
    static Vector3 Find(const nlohmann::json& node, std::string_view key, Vector3 fallback);
    // The vector `v` holds; throws nlohmann::json::type_error when it holds none (a stored field, which the
    // template loader then reports and skips).
    static Vector3 Require(const nlohmann::json& v);
};

} // namespace Engine
