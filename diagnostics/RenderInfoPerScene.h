#pragma once

#include "engine/core/math/Vector3.h"

#include <string>

// One battle-scene shot and what its camera drew.
struct RenderInfoPerScene {
    Engine::Vector3 Pos;
    Engine::Vector3 Rotation;
    std::string RotateName;
    int BattlesceneId = 0;
    int Batches = 0;
    float Tris = 0;
    float Verticals = 0;
    std::string BattlescenePath;
    Engine::Vector3 CameraPositon;
};
