#pragma once

#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderHandler.h"
#include "engine/render/Renderer.h"

// Cloud shadows over the screen: a quad at the far plane of each camera about to draw it, whose shared
// material takes the scrolling cloud pattern and the shadow strength; the main camera's depth texture is on
// while it is enabled.
class ScreenSpaceCloudShadow : public Engine::Behaviour, public Engine::RenderHandler {
public:
    std::string_view TypeName() const override { return "ScreenSpaceCloudShadow"; }

    static constexpr float MAXDUARTION = 200.0f;

    Engine::Ref<Engine::Texture> cloudTexture;
    Engine::Vector2 cloudTiling{2, 2};
    Engine::Vector2 cloudWindSpeed{0.05f, 0.05f};
    Engine::Color shadowColor{0, 0.04f, 0.23f, 1};
    float shadowIntensity = 0.3f;

    static void RegisterFields();

    void SetShadowIntensity(float value);
    // Writes the pattern and "_ShadowFactor" to the shared material.
    void Refresh();
    // The per-render step, for the camera rendering now.
    void OnWillRenderObject() override;
    float ScrollTime() const { return timeOfDuation; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::Renderer> _ren;
    float timeOfDuation = 0;
    Engine::Ref<Engine::Camera> depthEnabledCamera;
    // Whether this quad switched the depth flag on, so that it switches off only what it added.
    bool addedDepthFlag = false;
};
