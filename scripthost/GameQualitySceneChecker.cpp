/*
 * Runs the quality settings' scene check once for the named scene, if it is found.
 */
#include "scripthost/GameQualitySceneChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "scripthost/GameQualitySettings.h"

void GameQualitySceneChecker::Start() {
    if (Engine::Scene* scene = Engine::SceneManager::FindScene(sceneToCheck)) {
        GameQualitySettings::OnSceneLoadedCheck(*scene);
    }
    // The whole object goes, whether or not the scene was found.
    Engine::Object::Destroy(&GetGameObject());
}
