/*
 * Asks ClipAt for each slot the state machine counts, so an unfilled slot stays in the list as
 * null.
 */
#include "engine/assets/RuntimeAnimatorController.h"

#include "engine/assets/AnimatorController.h"

namespace Engine {

std::vector<AnimationClip*> RuntimeAnimatorController::AnimationClips() const {
    std::vector<AnimationClip*> out;
    if (const AnimatorController* machine = StateMachine()) {
        for (int i = 0; i < machine->ClipCount(); ++i) {
            out.push_back(ClipAt(i));
        }
    }
    return out;
}

} // namespace Engine
