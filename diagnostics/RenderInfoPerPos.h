#pragma once

#include "engine/core/math/Vector3.h"

#include <string>

// One world shot and what its camera drew.
struct RenderInfoPerPos {
    Engine::Vector3 Pos;
    float Rotation = 0;
    std::string RotateName;
    int CurrentFrame = 0;
    int Batches = 0;
    float Tris = 0;
    float Verticals = 0;
};
