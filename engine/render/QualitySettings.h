#pragma once

#include "engine/core/ResetRegistry.h"

#include <string>
#include <vector>

namespace Engine {

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };
enum class AnisotropicFiltering { Disable = 0, Enable = 1, ForceEnable = 2 };

// The engine's quality state that the game switches: the level and the settings it stands for.
class QualitySettings {
public:
    static inline int qualityLevel = 3;
    static inline ShadowQuality shadows = ShadowQuality::All;
    static inline int blendWeights = 4;
    static inline int globalMaximumLOD = 600;
    // Halo strength of the scene's render settings.
    static inline float haloStrength = 0.5f;
    static inline float lodBias = 1;
    // LOD levels below this one are never shown.
    static inline int maximumLODLevel = 0;
    static inline int pixelLightCount = 4;
    static inline int antiAliasing = 0;
    static inline float shadowDistance = 150;
    static inline int vSyncCount = 1;
    static inline int masterTextureLimit = 0;
    static inline AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
    static inline bool softParticles = false;
    static inline bool realtimeReflectionProbes = true;

    // The levels' names, lowest first.
    static const std::vector<std::string>& Names();
    static int GetQualityLevel() { return qualityLevel; }
    // Clamped to the named levels.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);

    static void Reset();
};

inline const bool qualitySettingsResetRegistered =
    ResetRegistry::Add("Engine::QualitySettings", [] { QualitySettings::Reset(); });

} // namespace Engine
