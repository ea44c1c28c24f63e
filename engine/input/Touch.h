#pragma once

#include "engine/core/math/Vector2.h"
#include "engine/input/TouchPhase.h"

namespace Engine {

// One finger on the screen during one frame.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

} // namespace Engine
