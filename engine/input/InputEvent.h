#pragma once

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/input/TouchPhase.h"

#include <string>

namespace Engine {

// One injected input event, as a replay file line holds it.
struct InputEvent {
    int frame = 0;
    enum class Kind { Touch, Mouse, Button, Key, Scroll, Text, Acceleration, Axis } kind = Kind::Mouse;
    int id = 0; // finger, button or key code
    Vector2 position;
    Vector3 acceleration;
    float value = 0;
    TouchPhase phase = TouchPhase::Began;
    bool pressed = false;
    std::string text; // typed characters, or the axis name
};

} // namespace Engine
