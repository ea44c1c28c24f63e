/*
 * Turns one step of the timeline into an effect on an object. Activation is a state worked out
 * from the new time alone, while animation and audio are triggers that fire when the step crosses
 * their start.
 */
#include "kits/cutscene/CutsceneTrack.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "kits/cutscene/TrackGroup.h"

namespace Kits::Cutscene {

void CutsceneTrack::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    auto& type = R::RegisterType<CutsceneTrack>("CutsceneTrack");
    if (type.fields.empty()) {
        R::AddField(type, "kind", &CutsceneTrack::kind);
        R::AddField(type, "start", &CutsceneTrack::start);
        R::AddField(type, "duration", &CutsceneTrack::duration);
        R::AddField(type, "group", &CutsceneTrack::group);
        R::AddField(type, "state", &CutsceneTrack::state);
    }
}

void CutsceneTrack::Step(float from, float to, const TrackGroup* boundGroup) {
    if (kind == "activation") {
        // The end is exclusive, so a track from 2 for 3 seconds is on at 2 and off at 5.
        GetGameObject().SetActive(start <= to && to < End());
        return;
    }
    // Open at `from` and closed at `to`, so back-to-back steps fire a start once: 2 fires in 1.9
    // to 2.0, not in 2.0 to 2.1.
    if (!(from < start && start <= to)) {
        return;
    }
    if (kind == "animation") {
        Engine::Transform* actor = boundGroup != nullptr ? boundGroup->Animated() : nullptr;
        if (auto* animator =
                actor != nullptr ? actor->GetGameObject().GetComponent<Engine::Animator>() : nullptr) {
            animator->Play(state);
        }
    } else if (kind == "audio") {
        if (auto* source = GetGameObject().GetComponent<Engine::AudioSource>()) {
            source->Play();
        }
    }
}

} // namespace Kits::Cutscene
