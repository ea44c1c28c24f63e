#pragma once

namespace Engine {

// The motion rules that scroll views share.
class ScrollMotion {
public:
    // How far content follows a drag past its edge: less and less the further it goes.
    static float RubberDelta(float overStretching, float viewSize);
    // A critically damped step towards `target`; `velocity` carries the speed between steps.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
};

} // namespace Engine
