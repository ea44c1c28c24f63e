/*
 * Holds the quality level and its settings as static state; choosing a level stores the clamped
 * index and leaves the other settings as they are.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace Engine {

const std::vector<std::string>& QualitySettings::Names() {
    static const std::vector<std::string> names = {"Fastest", "Fast",      "Simple",
                                                   "Good",    "Beautiful", "Fantastic"};
    return names;
}

void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    // With six names, 9 becomes 5 and -1 becomes 0.
    qualityLevel = std::clamp(level, 0, static_cast<int>(Names().size()) - 1);
}

// These values repeat the header's initialisers, so a changed default has to be changed in both
// places.
void QualitySettings::Reset() {
    qualityLevel = 3;
    shadows = ShadowQuality::All;
    blendWeights = 4;
    globalMaximumLOD = 600;
    haloStrength = 0.5f;
    lodBias = 1;
    maximumLODLevel = 0;
    pixelLightCount = 4;
    antiAliasing = 0;
    shadowDistance = 150;
    vSyncCount = 1;
    masterTextureLimit = 0;
    anisotropicFiltering = AnisotropicFiltering::Enable;
    softParticles = false;
    realtimeReflectionProbes = true;
}

} // namespace Engine
