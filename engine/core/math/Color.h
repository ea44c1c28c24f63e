/*
 * A plain colour value whose channels are stored as given, with no clamping.
 */
#pragma once

namespace Engine {

// Four floats 0..1.
struct Color {
    // A default colour equals Clear(), while three arguments give an opaque one.
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    constexpr bool operator==(const Color&) const = default;
};

} // namespace Engine
