#pragma once

#include "engine/assets/Texture2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/LightmapSettings.h"

#include <vector>

namespace BrixFramework {

// A scene's baked lightmaps, made the whole global lightmap table while enabled.
class SceneLightMapSetting : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "SceneLightMapSetting"; }

    std::vector<Engine::Ref<Engine::Texture2D>> lightmapLight;
    std::vector<Engine::Ref<Engine::Texture2D>> lightmapDir;
    Engine::LightmapsMode mode = Engine::LightmapsMode::NonDirectional;
    bool needReleaseLightmap = false;

    // The stored fields of this type and of ChunkLightMapSetting.
    static void RegisterFields();

    virtual int GetGlobalIndex(int i) const { return i; }
    virtual void LoadSettings();
    virtual void ReleaseLightmap() {}

protected:
    void OnEnable() override { LoadSettings(); }
    void OnDisable() override { ReleaseLightmap(); }

    // Direction lightmap i; none past the end of a shorter list.
    Engine::Texture2D* Dir(size_t i) const { return i < lightmapDir.size() ? lightmapDir[i].Get() : nullptr; }
};

} // namespace BrixFramework
