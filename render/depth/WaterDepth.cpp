/*
 * Decides whether the water material wants ground depth and hands it over just before a camera
 * draws the surface. Check sets isDepthEnabled and the shader keyword together, on enabling and
 * again on a quality change; OnWillRenderObject then asks CustomDepthGen for a texture only while
 * that flag is set. Keyword and texture go on the shared material, so other renderers using it see
 * them too.
 */
#include "render/depth/WaterDepth.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Camera.h"
#include "foundation/GameRoot.h"
#include "foundation/settings/GameQualitySettings.h"
#include "render/depth/CustomDepthGen.h"

namespace BrixFramework {

namespace {

constexpr std::string_view kKeyword = "_USEDEPTHALPHA_ON";

} // namespace

void WaterDepth::Awake() {
    depthRenderer = GetGameObject().GetComponent<Engine::Renderer>();
}

void WaterDepth::OnEnable() {
    Check();
    const int ground = Engine::LayerMask::NameToLayer("Ground");
    // Shifting by a negative number or by 32 and more is undefined, hence the range test. Layer 8
    // gives mask 256; a missing layer gives 0, and then OnWillRenderObject returns early.
    layerMask = ground >= 0 && ground < 32 ? 1 << ground : 0;
    qualityHandler = GameQualitySettings::gameQualityChanged.Add([this](int, int) { Check(); });
}

void WaterDepth::OnDisable() {
    isDepthEnabled = false;
    if (Engine::Material* m = depthRenderer ? depthRenderer->SharedMaterial() : nullptr) {
        m->DisableKeyword(kKeyword);
    }
    // The handler captures this, so it must not outlive the enabled state.
    GameQualitySettings::gameQualityChanged.Remove(qualityHandler);
    qualityHandler = 0;
}

void WaterDepth::Check() {
    isDepthEnabled = false;
    Engine::Material* m = depthRenderer ? depthRenderer->SharedMaterial() : nullptr;
    if (m == nullptr) {
        return;
    }
    if (!CustomDepthGen::SupportDepthGen()) {
        m->DisableKeyword(kKeyword);
    } else if (GameQualitySettings::qualityLevel() > GameQualitySettings::QualityFast) {
        isDepthEnabled = true;
        m->EnableKeyword(kKeyword);
    } else {
        m->DisableKeyword(kKeyword);
    }
}

void WaterDepth::OnWillRenderObject() {
    Engine::Camera* cam = Engine::Camera::Current();
    if (!isDepthEnabled || s_IsGettingDepth || cam == nullptr || (cam->cullingMask & layerMask) == 0) {
        return;
    }
    const std::string& name = cam->GetGameObject().Name();
    if (cam != Engine::Camera::Main() && name != "MainCamera" && name != "SceneCamera") {
        return;
    }
    s_IsGettingDepth = true;
    if (Engine::Material* m = depthRenderer ? depthRenderer->SharedMaterial() : nullptr) {
        // With a game host the renderers registered under Ground are drawn; without one the layer
        // mask picks what is drawn.
        Engine::Texture* depth = Quern::GameRoot::Host() != nullptr
                                     ? CustomDepthGen::GetDepth(cam, DepthTag::Ground)
                                     : CustomDepthGen::GetDepth(cam, layerMask);
        m->SetTexture("_DepthMap", depth);
    }
    s_IsGettingDepth = false;
}

} // namespace BrixFramework
