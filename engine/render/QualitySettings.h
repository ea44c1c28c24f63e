#pragma once

namespace Engine {

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

// The engine's quality state that the game switches: quality level, shadows, bone weights per vertex and
// the global maximum shader level of detail.
class QualitySettings {
public:
    static inline int qualityLevel = 3;
    static inline ShadowQuality shadows = ShadowQuality::All;
    static inline int blendWeights = 4;
    static inline int globalMaximumLOD = 600;
    // Halo strength of the scene's render settings.
    static inline float haloStrength = 0.5f;

    static void Reset();
};

} // namespace Engine
