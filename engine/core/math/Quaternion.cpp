/*
 * Makes, combines and blends rotations, and turns them to and from Euler angles. q and -q are the
 * same rotation, so the comparing and blending functions allow for the sign of the dot product.
 * Euler and EulerAngles rely on one axis order and must change together.
 */
#include "engine/core/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) {
        r += 360.0f;
    }
    // Adding 360 to a tiny negative remainder can round to 360 itself, which has to read as 0. An
    // input of -450 leaves -90, then 270.
    return r >= 360.0f ? 0.0f : r;
}

} // namespace

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    float len = axis.Magnitude();
    if (len == 0) {
        return Identity();
    }
    Vector3 n = axis / len;
    // Quaternions hold the half angle: 90 degrees about Y gives y and w of about 0.707.
    float half = deg * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
    Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
    Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
    // The rightmost factor turns a vector first, so Z stands last in the product.
    return qy * qx * qz;
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The cap keeps a dot product rounded just above 1 from making acos return NaN.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    return Quaternion{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                      a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) nears 0 and the weights below would divide by it, so
    // the linear blend takes over.
    if (d > 0.9995f) {
        return Lerp(a, b, t);
    }
    const float theta = std::acos(std::min(d, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Angle reports 0 below roughly 0.16 degrees, so a turn ends exactly on `to` and nothing is
    // divided by 0.
    if (angle == 0) {
        return to;
    }
    // Rotations 90 degrees apart with a limit of 30 give t = 1/3.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    if (forward.Magnitude() == 0) {
        return Identity();
    }
    const Vector3 f = forward / forward.Magnitude();
    Vector3 r = Vector3::Cross(up, f);
    if (r.Magnitude() < 1e-6f) {
        // Looking along the up vector: any right axis at a right angle to it will do.
        r = Vector3::Cross(std::fabs(f.z) < 0.9f ? Vector3::Forward() : Vector3::Up(), f);
    }
    r = r / r.Magnitude();
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f, as a quaternion.
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    // Each branch solves first for a component that can't be small there, so the divisor s, four
    // times that component, stays well away from 0. The identity has trace 3, s = 4 and w = 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

Vector3 Quaternion::EulerAngles() const {
    // Decomposition of R = Ry * Rx * Rz.
    float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // Here Y and Z turn about the same line, so they can't be told apart. The branch also keeps
    // values rounded past 1 out of asin.
    if (std::fabs(sinX) >= 0.9999f) {
        // Gimbal lock: fold the Z rotation into Y.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::Normalized() const {
    float len = std::sqrt(Dot(*this, *this));
    if (len == 0) {
        return Identity();
    }
    return {x / len, y / len, z / len, w / len};
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

} // namespace Engine
