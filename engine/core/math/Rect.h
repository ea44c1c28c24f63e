/*
 * A rectangle value whose corners, centre and far edges are worked out from the four stored
 * numbers.
 */
#pragma once

#include "engine/core/math/Vector2.h"

namespace Engine {

// An axis-aligned rectangle: x and y of its minimum corner, width and height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    // The minimum edges count as inside and the maximum ones don't, so rectangles side by side
    // share no point. A width or height of 0 or less contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace Engine
