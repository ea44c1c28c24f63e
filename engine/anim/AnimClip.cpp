/*
 * Binary search puts a new event at 0.5 behind existing ones at 0.5.
 */
#include "engine/anim/AnimClip.h"

#include <algorithm>

namespace Engine {

void AnimClip::AddEvent(AnimationEvent event) {
    auto at = std::ranges::upper_bound(events, event.time, {}, &AnimationEvent::time);
    events.insert(at, std::move(event));
}

} // namespace Engine
