#pragma once

#include "engine/anim/Animator.h"

namespace BrixFramework {

// The five look-at weights the head look components hand to the animator, in its order.
struct LookAtWeights {
    float Weight = 0.8f;
    float BodyWeight = 0.3f;
    float HeadWeight = 0.9f;
    float EyesWeight = 1;
    float ClampWeight = 0.5f;

    void SetOn(Engine::Animator& animator) const {
        animator.SetLookAtWeight(Weight, BodyWeight, HeadWeight, EyesWeight, ClampWeight);
    }
};

} // namespace BrixFramework
