#pragma once

#include "engine/core/math/Color.h"

#include <nlohmann/json.hpp>

// Colours as stored fields: a JSON array of r, g, b and a.
namespace nlohmann {

template <> struct adl_serializer<Engine::Color> {
    static void to_json(json& j, const Engine::Color& c) { j = {c.r, c.g, c.b, c.a}; }
    static void from_json(const json& j, Engine::Color& c) {
        c = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
    }
};

} // namespace nlohmann
