#pragma once

namespace Engine {

// Padding inside a rectangle, in its units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
};

} // namespace Engine
