/*
 * Stateless formulas for resistance past an edge and for easing back to it.
 */
#include "engine/ui/widgets/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// The result keeps the sign and stays below viewSize in magnitude: 100 past the edge of a 100-unit
// view gives about 35.5.
float ScrollMotion::RubberDelta(float overStretching, float viewSize) {
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

float ScrollMotion::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // A step that passes the target lands on it and stops, which prevents oscillation.
    if ((originalTarget - current > 0) == (output > originalTarget)) {
        output = originalTarget;
        velocity = dt > 0 ? (output - originalTarget) / dt : 0;
    }
    return output;
}

} // namespace Engine
