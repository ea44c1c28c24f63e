/*
 * Value type for 2D maths, whose operators return new values apart from the compound assignments.
 * It includes Vector3.h, so the conversions both ways live here and Vector3 needs to know nothing
 * of this type.
 */
#pragma once

#include "engine/core/math/Vector3.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Two 32-bit floats: screen points, UI sizes and positions.
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Explicit because z is dropped.
    constexpr explicit Vector2(Vector3 v) : x(v.x), y(v.y) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }

    // Index 0 is x and any other index gives y; there is no range check.
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2&) const = default;
    constexpr Vector3 ToVector3(float z = 0) const { return {x, y, z}; }

    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Blends each axis by its own t, unclamped: from (0, 0) to (10, 20) with t (0.5, 0.25) gives
    // (5, 5).
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
        return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
    }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared.
    float SqrMagnitude() const { return x * x + y * y; }
};

constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

} // namespace Engine
