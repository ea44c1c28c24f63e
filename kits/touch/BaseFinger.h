#pragma once

#include "engine/core/math/Vector2.h"

namespace TouchKit::Gesture {

// What the gesture library knows of one finger at the moment it raises an event. Positions are screen
// pixels from the bottom-left corner; times are unscaled seconds.
class BaseFinger {
public:
    virtual ~BaseFinger() = default;

    // The finger's id; -1 for a two-finger gesture.
    int fingerIndex = 0;
    // Fingers on the screen.
    int touchCount = 0;
    Engine::Vector2 startPosition;
    Engine::Vector2 position;
    // Movement since the previous frame.
    Engine::Vector2 deltaPosition;
    // Time since the finger went down.
    float actionTime = 0;
    // Time since the previous frame.
    float deltaTime = 0;
};

} // namespace TouchKit::Gesture
