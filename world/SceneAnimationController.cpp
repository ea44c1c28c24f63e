/*
 * Collects the scene players below its object, registers under its id, and passes play and stop
 * requests on to them.
 */
#include "world/SceneAnimationController.h"

#include "engine/core/GameObject.h"
#include "world/SceneAnimationMgr.h"
#include "world/ScenePlayerBase.h"

void SceneAnimationController::Awake() {
    SceneAnimationMgr::RegisterController(SceneAniID, this);
    for (ScenePlayerBase* player : GetGameObject().GetComponentsInChildren<ScenePlayerBase>(true)) {
        animators.emplace_back(player);
    }
}

void SceneAnimationController::OnDestroy() {
    // The id must still be the one used in Awake, as it is the key of the entry.
    SceneAnimationMgr::UnRegisterController(SceneAniID, this);
}

void SceneAnimationController::PlaySceneAnmation() {
    // Loops over a copy, so a player changing the list cannot upset the loop.
    for (const auto& player : std::vector(animators)) {
        if (ScenePlayerBase* p = player.Get()) {
            p->StartDelayPlay(*this);
        }
    }
}

void SceneAnimationController::Stop() {
    for (const auto& player : std::vector(animators)) {
        if (ScenePlayerBase* p = player.Get()) {
            p->Stop();
        }
    }
}
