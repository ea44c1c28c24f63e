#pragma once

#include <functional>
#include <memory>

namespace TouchKit::Gesture {

// Stand-in for the touch library's gesture: recognises nothing by itself; TouchUp raises its touch-up
// handler with the gesture. Held by shared ownership.
class Gesture : public std::enable_shared_from_this<Gesture> {
public:
    using TouchUpHandler = std::function<void(const std::shared_ptr<Gesture>& gesture)>;

    TouchUpHandler onTouchUp;

    // Calls the touch-up handler, when there is one, with this gesture.
    void TouchUp();
};

} // namespace TouchKit::Gesture
