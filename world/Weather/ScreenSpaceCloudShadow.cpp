/*
 * Draws cloud shadows on a quad that is fitted to the rendering camera's view just inside the far
 * plane. Before each render the quad is moved, scaled and turned for the current camera, and the
 * wind offset goes to the material. Enabling it also asks the main camera for a depth texture, and
 * disabling takes that request back. The values are written to the renderer's shared material, so
 * anything else using that material sees them too.
 */
#include "world/Weather/ScreenSpaceCloudShadow.h"

#include "camera/BrixCameraManager.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Shader.h"
#include "engine/assets/VectorJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SystemInfo.h"

#include <cmath>
#include <numbers>

void ScreenSpaceCloudShadow::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    auto& type = R::RegisterType<ScreenSpaceCloudShadow>("ScreenSpaceCloudShadow");
    // Fields are added on the first registration only, so calling this again is harmless.
    if (type.fields.empty()) {
        R::AddReference(type, "cloudTexture", &ScreenSpaceCloudShadow::cloudTexture);
        R::AddField(type, "cloudTiling", &ScreenSpaceCloudShadow::cloudTiling);
        R::AddField(type, "cloudWindSpeed", &ScreenSpaceCloudShadow::cloudWindSpeed);
        R::AddField(type, "shadowColor", &ScreenSpaceCloudShadow::shadowColor);
        R::AddField(type, "shadowIntensity", &ScreenSpaceCloudShadow::shadowIntensity);
    }
}

void ScreenSpaceCloudShadow::Awake() {
    _ren = GetGameObject().GetComponent<Engine::Renderer>();
    Engine::Material* material = _ren ? _ren->SharedMaterial() : nullptr;
    Engine::Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    // Needs image effects and a depth render texture format; without either, the component turns
    // itself off.
    if (!Engine::SystemInfo::supportsImageEffects ||
        !Engine::SystemInfo::SupportsRenderTextureFormat(Engine::RenderTextureFormat::Depth)) {
        SetEnabled(false);
    }
    if (_ren) {
        // The renderer follows the component, or the quad would still be drawn with no one placing
        // it.
        _ren->SetEnabled(IsEnabled());
    }
    if (shader == nullptr || !shader->isSupported) {
        if (_ren) {
            _ren->SetEnabled(false);
        }
        SetEnabled(false);
    }
}

void ScreenSpaceCloudShadow::Start() {
    OnWillRenderObject();
    // The placement above may already have advanced the clock, so it is set back to zero.
    timeOfDuation = 0;
}

void ScreenSpaceCloudShadow::OnWillRenderObject() {
    Engine::Camera* camera = Engine::Camera::Current();
    if (camera == nullptr) {
        return;
    }
    // Wrapping keeps the wind offset from growing without limit, which would cost float precision
    // in long sessions.
    timeOfDuation = std::fmod(timeOfDuation + Engine::Time::DeltaTime(), MAXDUARTION);
    Engine::Transform& eye = camera->GetTransform();
    Engine::Transform& quad = GetTransform();
    // Pulled in by 0.1 so that the far plane does not clip the quad.
    const float d = camera->farClipPlane - 0.1f;
    quad.SetPosition(eye.Position() + eye.Forward() * d);
    // Height of the view at distance d, with half the field of view turned into radians: 60
    // degrees at d = 100 gives 2 * 100 * tan(30°), about 115.5.
    const float h = 2 * d * std::tan(camera->fieldOfView * 0.5f * std::numbers::pi_v<float> / 180);
    const Engine::Vector3 parentScale =
        quad.Parent() != nullptr ? quad.Parent()->LocalScale() : Engine::Vector3::One();
    // Dividing by the parent's scale cancels it, so the quad fills the view under a scaled parent.
    // Only the direct parent counts, and its x and y must not be 0.
    quad.SetLocalScale({h * camera->Aspect() / parentScale.x, h / parentScale.y, 0});
    Engine::Camera* main = BrixFramework::BrixCameraManager::GetMainCamera();
    // The main camera gets a quad parallel to its view and the moving clouds. For other cameras
    // the quad is turned towards the eye and the material is left alone.
    if (camera == (main != nullptr ? main : Engine::Camera::Main())) {
        quad.SetRotation(Engine::Quaternion::LookRotation(eye.Forward(), eye.Up()));
        if (Engine::Material* material = _ren ? _ren->SharedMaterial() : nullptr) {
            material->SetVector("_CloudFactor",
                                {cloudWindSpeed.x * timeOfDuation, cloudWindSpeed.y * timeOfDuation,
                                 cloudTiling.x, cloudTiling.y});
        }
    } else {
        quad.SetRotation(Engine::Quaternion::LookRotation(eye.Position() - quad.Position()));
    }
}

void ScreenSpaceCloudShadow::OnEnable() {
    Refresh();
    timeOfDuation = 0;
    Engine::Camera* main = BrixFramework::BrixCameraManager::GetMainCamera();
    // Remembered so that OnDisable restores this same camera, even if another has become the main
    // one by then.
    depthEnabledCamera = main != nullptr ? main : Engine::Camera::Main();
    if (Engine::Camera* camera = depthEnabledCamera.Get()) {
        const int depth = static_cast<int>(Engine::DepthTextureMode::Depth);
        // Noted before the flag is set: if depth was already on, someone else asked for it and
        // OnDisable must leave it on.
        addedDepthFlag = (camera->depthTextureMode & depth) == 0;
        camera->depthTextureMode |= depth;
    }
}

void ScreenSpaceCloudShadow::OnDisable() {
    timeOfDuation = 0;
    if (Engine::Camera* camera = depthEnabledCamera.Get(); camera != nullptr && addedDepthFlag) {
        // Other users of the depth texture keep their own flags.
        camera->depthTextureMode &= ~static_cast<int>(Engine::DepthTextureMode::Depth);
    }
    // Both are cleared so that a second disable cannot remove a flag this component no longer
    // owns.
    addedDepthFlag = false;
    depthEnabledCamera = nullptr;
}

void ScreenSpaceCloudShadow::SetShadowIntensity(float value) {
    shadowIntensity = value;
    // Setting the field alone would not reach the material; Refresh passes it on.
    Refresh();
}

void ScreenSpaceCloudShadow::Refresh() {
    Engine::Material* material = _ren ? _ren->SharedMaterial() : nullptr;
    if (material == nullptr) {
        return;
    }
    material->SetTexture("_MainTex", cloudTexture.Get());
    const float k = shadowIntensity;
    // The colour goes in inverted and scaled: black at intensity 0.5 gives (0.5, 0.5, 0.5, 1), and
    // white gives 0 in all three channels whatever the intensity.
    material->SetVector("_ShadowFactor",
                        {(1 - shadowColor.r) * k, (1 - shadowColor.g) * k, (1 - shadowColor.b) * k, 1});
}
