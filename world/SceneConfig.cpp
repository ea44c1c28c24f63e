/*
 * Locates the configuration of a scene and applies its character lighting once that scene is the
 * active one. Awake records the newest instance in a shared reference, which Find tries before it
 * searches the scene. Start applies the lighting at once if its own scene is active; otherwise it
 * hooks a scene-change handler that removes itself when it first finds the scene active. Disabling
 * or destroying the component removes a handler still waiting.
 */
#include "world/SceneConfig.h"

#include "engine/core/SceneManager.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "foundation/GameRoot.h"
#include "render/postfx/ImageEffectManager.h"

namespace BrixFramework {

namespace {

// The constant exists for its initializer: static initialization installs the lookup, and the
// comma operator then yields true. The configuration is searched for at each call, so the lookup
// holds no pointer that a scene change could leave dangling.
const bool profileEntered = (
    LuaFacade::ImageEffectManager::scenePostFxProfile =
        [](std::string_view name) -> std::shared_ptr<PostProcessing::PostProcessingProfile> {
        const SceneConfig* config = SceneConfig::Find();
        return config != nullptr ? config->GetPostFxProfile(name) : nullptr;
    },
    true);

} // namespace

SceneConfig* SceneConfig::Find() {
    if (SceneConfig* last = gSceneConfig.Get()) {
        return last;
    }
    Engine::GameObject* go = Engine::GameObject::FindWithTag("SceneConfig");
    // The path is tried only when nothing carries the tag. A tagged object without the component
    // ends the search with null.
    if (go == nullptr) {
        go = Engine::GameObject::Find("/SceneConfig");
    }
    return go != nullptr ? go->GetComponent<SceneConfig>() : nullptr;
}

std::shared_ptr<PostProcessing::PostProcessingProfile>
SceneConfig::GetPostFxProfile(std::string_view name) const {
    for (const PostFxProfile& entry : PostFxProfiles) {
        if (entry.name == name) {
            return entry.profile;
        }
    }
    return nullptr;
}

void SceneConfig::EnableBattleHideGo(int enabled) {
    if (SceneConfig* config = Find()) {
        // The comparison makes the argument a bool, which selects the member overload; passing the
        // int itself would call this static function again.
        config->EnableBattleHideGo(enabled == 1);
    }
}

void SceneConfig::EnableBattleHideGo(bool enable) {
    if (Engine::GameObject* root = BattleHideRoot.Get()) {
        root->SetActive(enable);
    }
}

void SceneConfig::Awake() {
    gSceneConfig = this;
}

void SceneConfig::OnDestroy() {
    UnHookSceneChanged();
    // Another configuration may have woken since, for example when a new scene loads before the
    // old one unloads, and its registration must survive.
    if (gSceneConfig.Get() == this) {
        gSceneConfig = nullptr;
    }
}

bool SceneConfig::OwnSceneActive() const {
    return GetGameObject().GetScene() == &Engine::SceneManager::GetActiveScene();
}

void SceneConfig::Start() {
    // Only in the running game, not in a bare scene.
    if (Quern::GameRoot::Host() == nullptr) {
        return;
    }
    // RenderSettings is global, so a scene loaded beside the active one has to wait, or it would
    // overwrite the active scene's ambient light.
    if (OwnSceneActive()) {
        ApplyCharLighting();
    } else {
        HookSceneChanged();
    }
}

void SceneConfig::HookSceneChanged() {
    // Only one handler id is stored; a second registration would overwrite it and leave the first
    // handler impossible to remove.
    if (sceneChangeEventHooked) {
        return;
    }
    sceneChangeEventHooked = true;
    Engine::Ref<SceneConfig> self(this);
    sceneHandler = Engine::SceneManager::AddActiveChangedHandler([self](Engine::Scene*, Engine::Scene&) {
        if (SceneConfig* config = self.Get(); config != nullptr && config->OwnSceneActive()) {
            // Unhooking comes first so that later scene changes do not apply the lighting again.
            config->UnHookSceneChanged();
            config->ApplyCharLighting();
        }
    });
}

void SceneConfig::UnHookSceneChanged() {
    if (sceneChangeEventHooked) {
        Engine::SceneManager::RemoveHandler(sceneHandler);
        sceneChangeEventHooked = false;
    }
}

void SceneConfig::ApplyCharLighting() const {
    const SceneCharLighting* lighting = charLighting.get();
    if (lighting == nullptr) {
        return;
    }
    // An empty path, a missing object or an object without a Light skips only the intensity; the
    // ambient colours below are still set.
    if (!lighting->mainLightPath.empty()) {
        Engine::GameObject* go = Engine::GameObject::Find(lighting->mainLightPath);
        if (auto* light = go != nullptr ? go->GetComponent<Engine::Light>() : nullptr) {
            light->intensity = lighting->mainLightIntensity;
        }
    }
    Engine::RenderSettings::ambientMode = Engine::AmbientMode::Trilight;
    Engine::RenderSettings::ambientSkyColor = lighting->ambientSkyColor;
    Engine::RenderSettings::ambientEquatorColor = lighting->ambientEquatorColor;
    Engine::RenderSettings::ambientGroundColor = lighting->ambientGroundColor;
}

} // namespace BrixFramework
