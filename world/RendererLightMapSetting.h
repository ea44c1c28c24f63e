#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector4.h"

namespace Engine {
class GameObject;
class Renderer;
} // namespace Engine

namespace BrixFramework {

class SceneLightMapSetting;

// A renderer's saved lightmap slot and scale/offset, given to it when it is created (and again on its
// first frame under an LOD group, which resets them).
class RendererLightMapSetting : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "RendererLightMapSetting"; }

    int lightmapIndex = -1;
    Engine::Vector4 lightmapScaleOffset{1, 1, 0, 0};

    static void RegisterFields();
    static bool IsLightMapGo(const Engine::GameObject* go);
    // A simple LOD renderer takes the saved placement of its detailed partner, when the partner has one.
    static void CopyPlacement(const Engine::Renderer& detailed, Engine::Renderer& simple);

    void LoadSettings();
    void SaveSettings(const SceneLightMapSetting* setting);
    void SetSettings(const Engine::Renderer* renderer);

protected:
    void Awake() override { LoadSettings(); }
    void Start() override;
};

} // namespace BrixFramework
