#pragma once

#include "engine/assets/Asset.h"

#include <vector>

namespace Engine {

class AnimationClip;
class AnimatorController;

// What an animator plays: a controller, or an override of one. The state machine's clip slots are
// numbered; each kind says which clip plays in each slot.
class RuntimeAnimatorController : public Asset {
public:
    // The state machine played: the controller itself, or the base of an override; null when gone.
    virtual const AnimatorController* StateMachine() const = 0;
    // The clip playing in the state machine's slot `index`, or null.
    virtual AnimationClip* ClipAt(int index) const = 0;
    // The clips of every slot, in slot order.
    std::vector<AnimationClip*> AnimationClips() const;
};

} // namespace Engine
