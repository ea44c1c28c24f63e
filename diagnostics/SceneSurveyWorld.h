#pragma once

#include "camera/FreeForm.h"
#include "diagnostics/ISurveyWorld.h"
#include "engine/core/Ref.h"
#include "entity/EntityController.h"

// The running game as the world survey sees it: the ground from a ray cast down onto the navigation mesh,
// the player as the first entity under "EntityRoot", the follow camera's free form on
// "CityTargetControllerNode(Clone)", and the world chunk loader, which follows the player while the
// survey runs so that the chunks around each point stream in while it settles.
class SceneSurveyWorld : public ISurveyWorld {
public:
    // Takes the player and the free form from the scene as it is now, before the survey hides the roots.
    SceneSurveyWorld();

    Engine::Vector3 GroundHit(float x, float z) override;
    void MovePlayer(Engine::Vector3 position) override;
    void HoldCamera() override;
    float TurnCamera(float degrees) override;
    const Engine::Camera* ShotCamera() const override;

    Quern::Entity::EntityController* Player() const { return playerEc.Get(); }
    Varlow::FreeForm* CameraFreeForm() const { return cameraFreeForm.Get(); }

private:
    Engine::Ref<Quern::Entity::EntityController> playerEc;
    Engine::Ref<Varlow::FreeForm> cameraFreeForm;
};
