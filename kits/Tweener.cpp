#include "kits/Tweener.h"

#include <algorithm>
#include <utility>

Tweener::Tweener(float from, float to, float duration, Setter setter)
    : from(from), to(to), duration(duration), setter(std::move(setter)) {}

void Tweener::Kill(bool complete) {
    if (!playing) {
        return;
    }
    playing = false;
    if (complete && setter) {
        setter(to);
    }
}

bool Tweener::Step(float dt) {
    if (!playing) {
        return false;
    }
    elapsed += dt;
    const bool done = elapsed >= duration;
    const float t = done ? 1.0f : std::clamp(elapsed / duration, 0.0f, 1.0f);
    if (done) {
        playing = false;
    }
    if (setter) {
        // The end value exactly, whatever the rounding of the last step.
        setter(done ? to : from + (to - from) * t);
    }
    return playing;
}
