/*
 * Blends the four texels around a point, first along x, then along y.
 */
#include "engine/assets/Texture.h"

#include <cmath>

namespace Engine {

namespace {

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

Color Texture::Sample(float tx, float ty) const {
    const float fx = tx - 0.5f;
    const float fy = ty - 0.5f;
    // Floor, not a plain cast, keeps the weight within 0 to 1 below zero: tx 0.25 gives fx -0.25,
    // ix -1 and ax 0.75.
    const float x0 = std::floor(fx);
    const float y0 = std::floor(fy);
    const int ix = static_cast<int>(x0);
    const int iy = static_cast<int>(y0);
    const float ax = fx - x0;
    const float ay = fy - y0;
    const Color bottom = Mix(Texel(ix, iy), Texel(ix + 1, iy), ax);
    const Color top = Mix(Texel(ix, iy + 1), Texel(ix + 1, iy + 1), ax);
    return Mix(bottom, top, ay);
}

} // namespace Engine
