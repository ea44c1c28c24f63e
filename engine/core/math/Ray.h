#pragma once

#include "engine/core/math/Vector3.h"

namespace Engine {

// A half line from `origin` along the unit vector `direction`.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace Engine
