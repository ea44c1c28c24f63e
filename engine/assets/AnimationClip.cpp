#include "engine/assets/AnimationClip.h"

#include <algorithm>

namespace Engine {

void AnimationClip::AddEvent(AnimationEvent event) {
    auto at = std::ranges::upper_bound(events, event.time, {}, &AnimationEvent::time);
    events.insert(at, std::move(event));
}

} // namespace Engine
