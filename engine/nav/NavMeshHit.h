#pragma once

#include "engine/core/math/Vector3.h"

namespace Engine {

// A point found on the navigation mesh: the point, the normal there (for ray casts: of the edge that
// stopped the ray), its distance from the query's point, the area mask of its polygon, and for ray casts
// whether the ray was stopped.
struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = 0;
    int mask = 0;
    bool hit = false;
};

} // namespace Engine
