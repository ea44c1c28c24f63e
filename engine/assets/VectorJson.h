/*
 * Hooks the engine's vector, rotation and colour types into nlohmann::json, so that assigning to a
 * json value and get<T>() work on them. Each type is read in the component order it is written in.
 * Vector3 goes through the strict Vector3Json::Require; the others index the array themselves.
 */
#pragma once

#include "engine/assets/Vector3Json.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

#include <nlohmann/json.hpp>

// Vectors, rotations and colours as stored fields: a JSON array of their components.
namespace nlohmann {

template <> struct adl_serializer<Engine::Vector2> {
    static void to_json(json& j, const Engine::Vector2& v) { j = {v.x, v.y}; }
    // at() throws on a missing element or a non-array. Elements past the second are ignored, so
    // [1, 2, 3] reads as (1, 2).
    static void from_json(const json& j, Engine::Vector2& v) {
        v = {j.at(0).get<float>(), j.at(1).get<float>()};
    }
};

template <> struct adl_serializer<Engine::Vector3> {
    static void to_json(json& j, const Engine::Vector3& v) { j = {v.x, v.y, v.z}; }
    static void from_json(const json& j, Engine::Vector3& v) { v = Engine::Vector3Json::Require(j); }
};

template <> struct adl_serializer<Engine::Quaternion> {
    static void to_json(json& j, const Engine::Quaternion& q) { j = {q.x, q.y, q.z, q.w}; }
    static void from_json(const json& j, Engine::Quaternion& q) {
        q = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
    }
};

template <> struct adl_serializer<Engine::Color> {
    static void to_json(json& j, const Engine::Color& c) { j = {c.r, c.g, c.b, c.a}; }
    // Alpha is required: an array of three components throws at at(3).
    static void from_json(const json& j, Engine::Color& c) {
        c = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
    }
};

} // namespace nlohmann
