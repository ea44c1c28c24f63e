#pragma once

#include <nlohmann/json.hpp>

namespace Engine {

// The stored fields of particle systems and their renderers. A template stores the main module's values
// as fields of the system itself and each other module as an object field ("emission", "shape",
// "velocityOverLifetime", "colorOverLifetime", "sizeOverLifetime") holding the values it sets; values
// left out keep their defaults.
class ParticleSystemFields {
public:
    // Safe to call more than once.
    static void Register();
    // Reads a stored ParticleSystem's fields as instantiation would; throws std::runtime_error naming the
    // field and its fault (a negative max particles, a curve or gradient without keys, an unknown shape).
    static void Validate(const nlohmann::json& fields);
};

} // namespace Engine
