#pragma once

#include "kits/touch/BaseFinger.h"

#include <functional>
#include <memory>

namespace TouchKit::Gesture {

// The record every gesture event carries. Each event gets its own record, so a handler may keep it.
class Gesture : public BaseFinger {
public:
    // The handler type of every gesture event; scripts make them with "TouchUpHandler".
    using TouchUpHandler = std::function<void(const std::shared_ptr<Gesture>& gesture)>;

    // From where the finger went down to where it is now.
    Engine::Vector2 swipeVector;
    float swipeLength = 0;
    // A pinch's change of finger distance since the previous frame, in pixels; always positive (the
    // event tells in from out).
    float deltaPinch = 0;
};

using GesturePtr = std::shared_ptr<Gesture>;

} // namespace TouchKit::Gesture
