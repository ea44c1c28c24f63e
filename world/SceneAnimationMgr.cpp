/*
 * Maps ids to scene animation controllers and forwards play and stop requests to the one found; an
 * unknown id does nothing.
 */
#include "world/SceneAnimationMgr.h"

#include "world/SceneAnimationController.h"

std::unordered_map<int, Engine::Ref<SceneAnimationController>>& SceneAnimationMgr::Controllers() {
    // Built on first use, so it is ready however early a controller registers.
    static std::unordered_map<int, Engine::Ref<SceneAnimationController>> controllers;
    return controllers;
}

SceneAnimationController* SceneAnimationMgr::Find(int id) {
    auto found = Controllers().find(id);
    return found != Controllers().end() ? found->second.Get() : nullptr;
}

void SceneAnimationMgr::PlaySceneAnimation(int id) {
    if (SceneAnimationController* controller = Find(id)) {
        controller->PlaySceneAnmation();
    }
}

void SceneAnimationMgr::StopScenePlayers(int id) {
    if (SceneAnimationController* controller = Find(id)) {
        controller->Stop();
    }
}

void SceneAnimationMgr::RegisterController(int id, SceneAnimationController* controller) {
    Controllers()[id] = controller;
}

void SceneAnimationMgr::UnRegisterController(int id, const SceneAnimationController* controller) {
    auto found = Controllers().find(id);
    // An entry whose controller is already gone is removed too. If B replaced A under id 1, A's
    // removal finds B and leaves it.
    if (found != Controllers().end() && (found->second.Get() == controller || !found->second)) {
        Controllers().erase(found);
    }
}
