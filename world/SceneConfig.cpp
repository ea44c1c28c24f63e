#include "world/SceneConfig.h"

namespace BrixFramework {

SceneConfig* SceneConfig::Find() {
    if (SceneConfig* last = gSceneConfig.Get()) {
        return last;
    }
    Engine::GameObject* go = Engine::GameObject::FindWithTag("SceneConfig");
    if (go == nullptr) {
        go = Engine::GameObject::Find("/SceneConfig");
    }
    return go != nullptr ? go->GetComponent<SceneConfig>() : nullptr;
}

void SceneConfig::EnableBattleHideGo(int enabled) {
    if (SceneConfig* config = Find()) {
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
    if (gSceneConfig.Get() == this) {
        gSceneConfig = nullptr;
    }
}

} // namespace BrixFramework
