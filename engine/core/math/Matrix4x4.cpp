/*
 * Builds, combines and inverts the 4x4 transforms that place things and project them to clip
 * space. Translation sits in the last column, and the rightmost factor of a product acts first.
 * MultiplyPoint applies translation and divides by w, while MultiplyVector leaves both out.
 */
#include "engine/core/math/Matrix4x4.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Engine {

// Scales first, then rotates, then moves: s multiplies the rotation's columns and t fills the last
// one. q must have unit length for a pure rotation. With no rotation, s.x = 2 and t.x = 5 take x =
// 1 to 7.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0] = {(1 - 2 * (yy + zz)) * s.x, 2 * (xy - wz) * s.y, 2 * (xz + wy) * s.z, t.x};
    r.m[1] = {2 * (xy + wz) * s.x, (1 - 2 * (xx + zz)) * s.y, 2 * (yz - wx) * s.z, t.y};
    r.m[2] = {2 * (xz - wy) * s.x, 2 * (yz + wx) * s.y, (1 - 2 * (xx + yy)) * s.z, t.z};
    r.m[3] = {0, 0, 0, 1};
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // Dividing by 360 halves the angle while turning it into radians; 90 degrees gives f = 1.
    const float f = 1.0f / std::tan(fovDegrees * std::numbers::pi_v<float> / 360.0f);
    const float depth = zNear - zFar;
    Matrix4x4 r;
    r.m[0] = {f / aspect, 0, 0, 0};
    r.m[1] = {0, f, 0, 0};
    r.m[2] = {0, 0, (zFar + zNear) / depth, 2 * zFar * zNear / depth};
    // Puts -z into w, so the later divide shrinks what is farther away. With near 1 and far 3, z =
    // -3 gives depth 3 over w 3, which is 1.
    r.m[3] = {0, 0, -1, 0};
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r.m[0] = {2 / (right - left), 0, 0, -(right + left) / (right - left)};
    r.m[1] = {0, 2 / (top - bottom), 0, -(top + bottom) / (top - bottom)};
    r.m[2] = {0, 0, -2 / (zFar - zNear), -(zFar + zNear) / (zFar - zNear)};
    r.m[3] = {0, 0, 0, 1};
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 v = *this * Vector4{p.x, p.y, p.z, 1};
    // With w at 0 the undivided values come back, which avoids a division by 0.
    const float w = v[3] != 0 ? v[3] : 1.0f;
    return {v[0] / w, v[1] / w, v[2] / w};
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    Vector4 r{};
    for (int i = 0; i < 4; ++i) {
        r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] + m[i][3] * v[3];
    }
    return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = m[j][i];
        }
    }
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += m[i][k] * o.m[k][j];
            }
            r.m[i][j] = sum;
        }
    }
    return r;
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting, in double for stability.
    double a[4][8];
    // The left half starts as this matrix and the right half as identity. Row steps act on both,
    // so once the left is identity the right is the inverse.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r) {
            if ((a[r][c] < 0 ? -a[r][c] : a[r][c]) > (a[pivot][c] < 0 ? -a[pivot][c] : a[pivot][c])) {
                pivot = r;
            }
        }
        // If even the largest candidate is exactly 0, the column has no pivot. The zeros are
        // filled in by hand because a new Matrix4x4 is identity.
        if (a[pivot][c] == 0.0) {
            Matrix4x4 zero;
            for (auto& row : zero.m) {
                row = {0, 0, 0, 0};
            }
            return zero;
        }
        if (pivot != c) {
            for (int j = 0; j < 8; ++j) {
                std::swap(a[c][j], a[pivot][j]);
            }
        }
        double inv = 1.0 / a[c][c];
        for (int j = 0; j < 8; ++j) {
            a[c][j] *= inv;
        }
        for (int r = 0; r < 4; ++r) {
            if (r != c && a[r][c] != 0.0) {
                // Copied first, since the loop clears a[r][c] at j = c and later columns still
                // need the factor.
                double f = a[r][c];
                for (int j = 0; j < 8; ++j) {
                    a[r][j] -= f * a[c][j];
                }
            }
        }
    }
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = static_cast<float>(a[i][j + 4]);
        }
    }
    return r;
}

} // namespace Engine
