#pragma once

#include "engine/core/ResetRegistry.h"
#include "engine/render/LightmapData.h"

#include <vector>

namespace Engine {

enum class LightmapsMode { NonDirectional = 0, CombinedDirectional = 1 };

// The scene's lightmap table, which renderers index with their lightmap index, and its mode. The table is
// replaced as a whole.
class LightmapSettings {
public:
    static inline std::vector<LightmapData> lightmaps;
    static inline LightmapsMode lightmapsMode = LightmapsMode::NonDirectional;

    static void Reset() {
        lightmaps.clear();
        lightmapsMode = LightmapsMode::NonDirectional;
    }
};

inline const bool lightmapSettingsResetRegistered =
    ResetRegistry::Add("Engine::LightmapSettings", [] { LightmapSettings::Reset(); });

} // namespace Engine
