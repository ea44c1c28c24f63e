#pragma once

namespace PostProcessing {

// A float moving from begin to end; the factor is not clamped, so it may overshoot.
struct BlendFloat {
    float begin = 0, cur = 0, end = 0;

    BlendFloat() = default;
    explicit BlendFloat(float value) { Set(value); }
    void Set(float value) { begin = cur = end = value; }
    void Update(float factor) { cur = (1 - factor) * begin + end * factor; }
};

} // namespace PostProcessing
