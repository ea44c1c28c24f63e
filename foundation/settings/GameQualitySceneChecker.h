#pragma once

#include "engine/core/Behaviour.h"

// Checks a newly loaded scene's decoration one frame after the load, then removes its own object.
class GameQualitySceneChecker : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "GameQualitySceneChecker"; }

    // Handle of the scene to check.
    int sceneToCheck = 0;

protected:
    void Start() override;
};
