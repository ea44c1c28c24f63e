#pragma once

#include "engine/core/math/Vector3.h"

namespace Engine {
class Camera;
}

// The world as the world survey sees it: the ground under a map point, the player and the follow camera.
class ISurveyWorld {
public:
    virtual ~ISurveyWorld() = default;
    // Where a ray cast down onto the navigation mesh at (x, z) hits; (0, y, 0) when nothing is below.
    virtual Engine::Vector3 GroundHit(float x, float z) = 0;
    virtual void MovePlayer(Engine::Vector3 position) = 0;
    // Holds the follow camera at pitch 40, heading north.
    virtual void HoldCamera() = 0;
    // Turns the follow camera around the player; its heading afterwards, 0 to 360 degrees.
    virtual float TurnCamera(float degrees) = 0;
    // The camera whose renders the shots show; null for none.
    virtual const Engine::Camera* ShotCamera() const = 0;
};
