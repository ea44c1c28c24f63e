#include "world/SceneLightMapSetting.h"

namespace BrixFramework {

void SceneLightMapSetting::LoadSettings() {
    Engine::LightmapSettings::lightmapsMode = mode;
    if (lightmapLight.empty()) {
        return;
    }
    needReleaseLightmap = true;
    std::vector<Engine::LightmapData> table;
    for (size_t i = 0; i < lightmapLight.size(); ++i) {
        table.push_back({lightmapLight[i], Dir(i), nullptr});
    }
    Engine::LightmapSettings::lightmaps = std::move(table);
}

} // namespace BrixFramework
