/*
 * Registers the stored fields of the scene and chunk lightmap types, and turns a scene's texture
 * lists into the global lightmap table. A texture's position in lightmapLight becomes its index in
 * that table.
 */
#include "world/SceneLightMapSetting.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "world/ChunkLightMapSetting.h"

namespace BrixFramework {

namespace {

using R = Engine::ComponentFieldRegistry;

void AddLightmaps(R::Type& type) {
    R::AddReferenceList(type, "lightmapLight", &SceneLightMapSetting::lightmapLight);
    R::AddReferenceList(type, "lightmapDir", &SceneLightMapSetting::lightmapDir);
    R::AddField(type, "mode", &SceneLightMapSetting::mode);
}

} // namespace

void SceneLightMapSetting::RegisterFields() {
    // A type that already has fields is left alone, so repeated calls do not add them twice.
    if (R::Type& scene = R::RegisterType<SceneLightMapSetting>("SceneLightMapSetting");
        scene.fields.empty()) {
        AddLightmaps(scene);
    }
    if (R::Type& chunk = R::RegisterType<ChunkLightMapSetting>("ChunkLightMapSetting");
        chunk.fields.empty()) {
        AddLightmaps(chunk);
        R::AddField(chunk, "globalIndex", &ChunkLightMapSetting::globalIndex);
    }
}

void SceneLightMapSetting::LoadSettings() {
    // The mode is set even without lightmaps; the table present before then stays in place.
    Engine::LightmapSettings::lightmapsMode = mode;
    if (lightmapLight.empty()) {
        return;
    }
    needReleaseLightmap = true;
    std::vector<Engine::LightmapData> table;
    for (size_t i = 0; i < lightmapLight.size(); ++i) {
        // The light list sets the length: with three light maps and one direction map, entries 1
        // and 2 get a null direction.
        table.push_back({lightmapLight[i], Dir(i), nullptr});
    }
    Engine::LightmapSettings::lightmaps = std::move(table);
}

} // namespace BrixFramework
