/*
 * Evaluates the position on a cubic Bezier segment and its rate of change by t, both as weighted
 * sums.
 */
#include "camera/Bezier.h"

#include <algorithm>

namespace BrixFramework {

Engine::Vector3 Bezier::GetPoint(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                 Engine::Vector3 p3, float t) {
    const float u = std::clamp(t, 0.0f, 1.0f);
    const float v = 1 - u;
    // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125, which add up to 1.
    return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
}

Engine::Vector3 Bezier::GetFirstDerivative(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                           Engine::Vector3 p3, float t) {
    const float u = std::clamp(t, 0.0f, 1.0f);
    const float v = 1 - u;
    return 3 * v * v * (p1 - p0) + 6 * v * u * (p2 - p1) + 3 * u * u * (p3 - p2);
}

} // namespace BrixFramework
