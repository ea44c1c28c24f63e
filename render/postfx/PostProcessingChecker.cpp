/*
 * Looks the behaviour up on each enable, then polls it per frame until it is missing, already on
 * or has work.
 */
#include "render/postfx/PostProcessingChecker.h"

#include "engine/core/GameObject.h"
#include "render/postfx/PostProcessingBehaviour.h"

namespace PostProcessing {

void PostProcessingChecker::OnEnable() {
    pp = GetGameObject().GetComponent<PostProcessingBehaviour>();
}

void PostProcessingChecker::Update() {
    PostProcessingBehaviour* behaviour = pp.Get();
    // Short-circuiting keeps the activity check, which also counts idle frames, from running on an
    // enabled behaviour.
    if (behaviour == nullptr || behaviour->IsEnabled() || behaviour->CheckIfPostProcessingActive()) {
        if (behaviour != nullptr && !behaviour->IsEnabled()) {
            behaviour->SetEnabled(true);
        }
        SetEnabled(false);
    }
}

} // namespace PostProcessing
