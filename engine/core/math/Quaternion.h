#pragma once

#include "engine/core/math/Vector3.h"

namespace Engine {

// Unit rotation. Euler angles are in degrees and apply Z, then X, then Y.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);
    // Interpolations along the shorter way, t clamped to 0..1: normalised linear and spherical.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // From `from` towards `to` by at most `maxDegrees`.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    // The rotation facing `forward` with its up as near `up` as it can; identity for a zero forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

    // Angles in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const;

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    bool operator==(const Quaternion&) const = default;
};

} // namespace Engine
