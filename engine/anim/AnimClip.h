#pragma once

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/WrapMode.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {

// A clip for the legacy animation component: its length, wrap mode and events. Clips are shared, so an
// event added to one is seen by every component playing it. Curves are not modelled.
class AnimClip final : public Object {
public:
    explicit AnimClip(float length_ = 0) : length(length_) {}

    float length;
    float frameRate = 30;
    WrapMode wrapMode = WrapMode::Default;

    // Keeps the events in time order; equal times keep the order they were added in.
    void AddEvent(AnimationEvent event);
    const std::vector<AnimationEvent>& Events() const { return events; }

private:
    std::vector<AnimationEvent> events;
};

} // namespace Engine
