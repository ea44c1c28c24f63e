/*
 * Looks its scene up by handle in Start, so a scene that is gone by then is skipped, and destroys
 * its own object either way.
 */
#include "foundation/settings/GameQualitySceneChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "foundation/settings/GameQualitySettings.h"

void GameQualitySceneChecker::Start() {
    if (Engine::Scene* scene = Engine::SceneManager::FindScene(sceneToCheck)) {
        GameQualitySettings::OnSceneLoadedCheck(*scene);
    }
    Engine::Object::Destroy(&GetGameObject());
}
