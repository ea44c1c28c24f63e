#pragma once

#include "engine/core/math/Color.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace Engine {

// Colour keys over 0..1, blended linearly; the end keys hold outside them.
struct Gradient {
    std::vector<float> times;
    std::vector<Color> colors;

    Color Evaluate(float t) const;
};

// A particle colour: its constant colour (the colour this is), a random pick between `colorMin` and that
// colour, a gradient, or a random pick between two gradients. Assigning a colour makes it the constant form.
class MinMaxGradient : public Color {
public:
    enum class Mode { Color, TwoColors, Gradient, TwoGradients };

    MinMaxGradient() : Engine::Color(Color::White()) {}
    MinMaxGradient(const Engine::Color& c) : Engine::Color(c) {}
    MinMaxGradient& operator=(const Engine::Color& c) {
        static_cast<Engine::Color&>(*this) = c;
        mode = Mode::Color;
        return *this;
    }

    Mode mode = Mode::Color;
    Engine::Color colorMin = Color::White();

    // `random` in 0..1 picks between the two colours or gradients.
    Engine::Color Evaluate(float t, float random) const {
        switch (mode) {
        case Mode::Color:
            return *this;
        case Mode::TwoColors:
            return Lerp(colorMin, *this, random);
        case Mode::Gradient:
            return Sample(maxTable, t);
        case Mode::TwoGradients:
            return Lerp(Sample(minTable, t), Sample(maxTable, t), random);
        }
        return *this;
    }

    // The gradient forms; a gradient with no keys is refused (std::invalid_argument).
    void SetGradient(Gradient g);
    void SetGradients(Gradient min, Gradient max);

    // The stored form: [r, g, b, a] (a colour), {"min": colour, "max": colour}, {"times": [...],
    // "colors": [[r, g, b, a], ...]} (a gradient), {"min": gradient, "max": gradient}. Read throws
    // std::runtime_error naming `where` and the fault.
    static MinMaxGradient Read(const nlohmann::json& stored, std::string_view where);
    static nlohmann::json Store(const MinMaxGradient& value);

    static Engine::Color Lerp(const Engine::Color& a, const Engine::Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

private:
    static constexpr int kSamples = 32;
    using Table = std::array<Engine::Color, kSamples + 1>;
    static Engine::Color Sample(const Table& table, float t) {
        const float x = (t <= 0 ? 0 : (t >= 1 ? 1 : t)) * kSamples;
        const int i = static_cast<int>(x);
        if (i >= kSamples) {
            return table[kSamples];
        }
        return Lerp(table[static_cast<size_t>(i)], table[static_cast<size_t>(i) + 1],
                    x - static_cast<float>(i));
    }
    static Table Bake(const Gradient& g);

    Gradient gradientMin;
    Gradient gradientMax;
    Table minTable{};
    Table maxTable{};
};

} // namespace Engine
