/*
 * Looks the roots up by name and skips one that is absent; nothing here restores the quality level
 * or the roots afterwards.
 */
#include "diagnostics/SceneOnlyView.h"

#include "engine/core/GameObject.h"
#include "foundation/settings/GameQualitySettings.h"

#include <string_view>

void SceneOnlyView::Enter() {
    GameQualitySettings::SetGameQuality(GameQualitySettings::QualityLow);
    for (std::string_view root : {"DynamicUIRoot", "UIRoot", "EntityRoot"}) {
        if (Engine::GameObject* go = Engine::GameObject::Find(root)) {
            go->SetActive(false);
        }
    }
}
