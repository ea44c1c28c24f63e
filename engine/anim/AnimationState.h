#pragma once

#include "engine/assets/AnimationClip.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine {

// One clip of an animation component under a name, with its playback position.
class AnimationState {
public:
    AnimationState(std::string name_, Ref<AnimationClip> clip_)
        : name(std::move(name_)), clip(std::move(clip_)) {}

    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1;
    float weight = 1;
    WrapMode wrapMode = WrapMode::Default;

    float Time() const { return static_cast<float>(time); }
    void SetTime(float t) { time = t; }
    float Length() const { return clip ? clip->length : 0; }
    float NormalizedTime() const { return Length() > 0 ? Time() / Length() : 0; }
    bool Enabled() const { return enabled; }

private:
    friend class Animation;
    double time = 0;
    bool enabled = false;
    bool fresh = false; // nothing played since Play: events at the start time are still due
    int generation = 0; // bumped by Play and Stop, so an event handler's restart is noticed
};

} // namespace Engine
