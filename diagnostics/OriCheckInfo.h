#pragma once

#include "engine/core/math/Vector3.h"

#include <string>

// One battle scene for the survey to visit.
struct OriCheckInfo {
    int Id = 0;
    std::string ScenePath;
    Engine::Vector3 OriPos;
};
