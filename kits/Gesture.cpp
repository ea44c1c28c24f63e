#include "kits/Gesture.h"

namespace TouchKit::Gesture {

void Gesture::TouchUp() {
    // A copy, so a handler that replaces itself finishes its call.
    const TouchUpHandler handler = onTouchUp;
    if (handler) {
        handler(shared_from_this());
    }
}

} // namespace TouchKit::Gesture
