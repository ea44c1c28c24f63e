#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"

#include <array>

namespace Engine {

// Column vectors; m[row][col].
struct Matrix4x4 {
    std::array<std::array<float, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::Zero(), Quaternion::Identity(), s); }
    // Clip-space projections: camera space looks along -Z, clip depth runs -1 (near) to 1 (far).
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    Vector3 MultiplyVector(Vector3 v) const;
    // The point through the full matrix, divided by w (projections).
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector4 operator*(const Vector4& v) const;
    Vector4 GetRow(int r) const { return m[r]; }
    void SetRow(int r, const Vector4& v) { m[r] = v; }
    Matrix4x4 Transpose() const;
    bool operator==(const Matrix4x4&) const = default;
    // General inverse; a singular matrix gives the zero matrix.
    Matrix4x4 Inverse() const;
    Vector3 GetColumn3(int c) const { return {m[0][c], m[1][c], m[2][c]}; }
};

} // namespace Engine
