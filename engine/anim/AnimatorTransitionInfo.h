#pragma once

namespace Engine {

// A layer's cross-fade in progress: the next state's weight is its normalised time, the current state's
// one minus that.
struct AnimatorTransitionInfo {
    int fullPathHash = 0; // of the next state
    float normalizedTime = 0;
    float duration = 0; // seconds
};

} // namespace Engine
