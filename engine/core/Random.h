#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The engine's random source; seeded for reproducible runs.
class Random {
public:
    static void InitState(uint32_t seed) { engine().seed(seed); }
    // Uniform in [min, max].
    static float Range(float min, float max) {
        return std::uniform_real_distribution<float>(min, max)(engine());
    }
    // Uniform in [min, max); min when the range is empty.
    static int Range(int min, int max) {
        return max <= min ? min : std::uniform_int_distribution<int>(min, max - 1)(engine());
    }
    static float Value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937& engine() {
        static std::mt19937 e{5489u};
        return e;
    }
};

} // namespace Engine
