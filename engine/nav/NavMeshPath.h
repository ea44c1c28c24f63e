#pragma once

#include "engine/core/math/Vector3.h"

#include <vector>

namespace Engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// A calculated path: its status and its corners, from the start to the end, string-pulled.
// A partial path ends at the reachable point nearest the goal.
class NavMeshPath {
public:
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

} // namespace Engine
