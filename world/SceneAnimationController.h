#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class ScenePlayerBase;

// A group of scene players under one id, started and stopped through SceneAnimationMgr.
class SceneAnimationController : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "SceneAnimationController"; }

    int SceneAniID = 1;
    // The players on this object and below, inactive ones included, collected on creation.
    std::vector<Engine::Ref<ScenePlayerBase>> animators;

    void PlaySceneAnmation();
    void Stop();

protected:
    void Awake() override;
    void OnDestroy() override;
};
