#pragma once

#include "engine/core/math/Color.h"

#include <algorithm>

namespace PostProcessing {

// A colour moving from begin to end; the factor is clamped to 0..1.
struct BlendColor {
    Engine::Color begin, cur, end;

    BlendColor() = default;
    explicit BlendColor(Engine::Color value) { Set(value); }
    void Set(Engine::Color value) { begin = cur = end = value; }
    void Update(float factor) {
        const float t = std::clamp(factor, 0.0f, 1.0f);
        cur = {begin.r + (end.r - begin.r) * t, begin.g + (end.g - begin.g) * t,
               begin.b + (end.b - begin.b) * t, begin.a + (end.a - begin.a) * t};
    }
};

} // namespace PostProcessing
