#pragma once

#include "engine/assets/ClipCurve.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

namespace Engine {

// The shape of a particle value: the constant itself, a random pick between two constants, a curve, or a
// random pick between two curves. Curves run over 0..1: the system's duration for start and emission
// values, a particle's life for over-lifetime values. The value is the shape times a scalar kept beside it
// (the module's multiplier), so the constant form is the scalar itself.
class MinMaxCurve {
public:
    enum class Mode { Constant, TwoConstants, Curve, TwoCurves };

    Mode mode = Mode::Constant;
    float constantMin = 0;
    float constantMax = 0;

    // `random` in 0..1 picks between the two constants or curves.
    float Evaluate(float t, float random, float scalar) const {
        switch (mode) {
        case Mode::Constant:
            return scalar;
        case Mode::TwoConstants:
            return (constantMin + (constantMax - constantMin) * random) * scalar;
        case Mode::Curve:
            return Sample(maxTable, t) * scalar;
        case Mode::TwoCurves: {
            const float lo = Sample(minTable, t);
            return (lo + (Sample(maxTable, t) - lo) * random) * scalar;
        }
        }
        return scalar;
    }
    // The largest value it gives.
    float Max(float scalar) const;

    // The curve forms; a curve with no keys is refused (std::invalid_argument).
    void SetCurve(ClipCurve curve);
    void SetCurves(ClipCurve min, ClipCurve max);
    const ClipCurve& CurveMin() const { return curveMin; }
    const ClipCurve& CurveMax() const { return curveMax; }

    // The stored form with its scalar: a number (the constant), {"min": a, "max": b} (two constants),
    // {"times": [...], "values": [...], "multiplier": m} (a curve), {"min": curve, "max": curve,
    // "multiplier": m} (two curves). Read throws std::runtime_error naming `where` and the fault.
    static void Read(const nlohmann::json& stored, std::string_view where, MinMaxCurve& shape, float& scalar);
    static nlohmann::json Store(const MinMaxCurve& shape, float scalar);

private:
    static constexpr int kSamples = 64;
    using Table = std::array<float, kSamples + 1>;
    static float Sample(const Table& table, float t) {
        const float x = (t <= 0 ? 0 : (t >= 1 ? 1 : t)) * kSamples;
        const int i = static_cast<int>(x);
        if (i >= kSamples) {
            return table[kSamples];
        }
        const float f = x - static_cast<float>(i);
        return table[static_cast<size_t>(i)] +
               (table[static_cast<size_t>(i) + 1] - table[static_cast<size_t>(i)]) * f;
    }
    static Table Bake(const ClipCurve& curve);

    ClipCurve curveMin;
    ClipCurve curveMax;
    Table minTable{};
    Table maxTable{};
};

} // namespace Engine
