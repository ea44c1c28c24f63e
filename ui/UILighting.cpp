/*
 * Swaps the global fog and ambient settings for this component's own just before the render and
 * puts the saved ones back just after, so later renders see the scene's values. The two render
 * hooks work as a pair through the saved fields. The directional light is a separate child object,
 * made on first need by an accessor or OnEnable, and it is switched on and off with the component.
 */
#include "ui/UILighting.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"

namespace Quern::UI {

using Engine::RenderSettings;

Engine::Light& UILighting::EnsureLight() {
    if (Engine::Light* light = dirLight.Get()) {
        return *light;
    }
    Engine::GameObject& go = Engine::GameObject::Create("UIDirLight");
    go.SetLayer(Engine::LayerMask::NameToLayer("UI"));
    // With false the light keeps its local pose, so it starts out aligned with the object that
    // carries this component.
    go.GetTransform().SetParent(&GetTransform(), false);
    auto& light = go.AddComponent<Engine::Light>();
    light.type = Engine::LightType::Directional;
    light.cullingMask = Engine::LayerMask::GetMask({"UI"});
    dirLight = &light;
    return light;
}

Engine::Color UILighting::DirLightColor() {
    return EnsureLight().color;
}
void UILighting::SetDirLightColor(Engine::Color value) {
    EnsureLight().color = value;
}
float UILighting::DirLightIntensity() {
    return EnsureLight().intensity;
}
void UILighting::SetDirLightIntensity(float value) {
    EnsureLight().intensity = value;
}
Engine::Vector3 UILighting::DirLightRotation() {
    return EnsureLight().GetTransform().EulerAngles();
}
void UILighting::SetDirLightRotation(Engine::Vector3 value) {
    EnsureLight().GetTransform().SetEulerAngles(value);
}

void UILighting::OnEnable() {
    EnsureLight().SetEnabled(true);
}

void UILighting::OnDisable() {
    // Reads the reference instead of calling EnsureLight, so that disabling does not make a light.
    if (Engine::Light* light = dirLight.Get()) {
        light->SetEnabled(false);
    }
}

void UILighting::OnPreRender() {
    if (!IsEnabled()) {
        return;
    }
    savedFog = RenderSettings::fog;
    savedMode = RenderSettings::ambientMode;
    savedSkyColor = RenderSettings::ambientSkyColor;
    savedEquatorColor = RenderSettings::ambientEquatorColor;
    savedGroundColor = RenderSettings::ambientGroundColor;
    saved = true;
    RenderSettings::fog = false;
    RenderSettings::ambientMode = Engine::AmbientMode::Trilight;
    RenderSettings::ambientSkyColor = SkyColor;
    RenderSettings::ambientEquatorColor = EquatorColor;
    RenderSettings::ambientGroundColor = GroundColor;
}

void UILighting::OnPostRender() {
    // Only what this render saved: a component enabled during the render has nothing to give back.
    if (!IsEnabled() || !saved) {
        return;
    }
    // Cleared before the restore, so a second call without a new OnPreRender cannot write old
    // values over settings changed since.
    saved = false;
    RenderSettings::fog = savedFog;
    RenderSettings::ambientMode = savedMode;
    RenderSettings::ambientSkyColor = savedSkyColor;
    RenderSettings::ambientEquatorColor = savedEquatorColor;
    RenderSettings::ambientGroundColor = savedGroundColor;
}

} // namespace Quern::UI
