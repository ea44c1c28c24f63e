#pragma once

#include "engine/core/Ref.h"

#include <unordered_map>

class SceneAnimationController;

// The scene player groups by id.
class SceneAnimationMgr {
public:
    static void PlaySceneAnimation(int id);
    static void StopScenePlayers(int id);
    // Replaces a controller registered earlier under the id.
    static void RegisterController(int id, SceneAnimationController* controller);
    // Removes the id only while it names this controller: a replaced one going away leaves the new one.
    static void UnRegisterController(int id, const SceneAnimationController* controller);
    // The controller answering an id; null when none.
    static SceneAnimationController* Find(int id);

private:
    static std::unordered_map<int, Engine::Ref<SceneAnimationController>>& Controllers();
};
