#pragma once

#include "engine/core/math/Vector3.h"

namespace BrixFramework {

// One cubic Bezier segment, its parameter clamped to 0..1.
class Bezier {
public:
    static Engine::Vector3 GetPoint(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                    Engine::Vector3 p3, float t);
    static Engine::Vector3 GetFirstDerivative(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                              Engine::Vector3 p3, float t);
};

} // namespace BrixFramework
