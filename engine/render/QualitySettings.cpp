#include "engine/render/QualitySettings.h"

namespace Engine {

void QualitySettings::Reset() {
    qualityLevel = 3;
    shadows = ShadowQuality::All;
    blendWeights = 4;
    globalMaximumLOD = 600;
    haloStrength = 0.5f;
}

} // namespace Engine
