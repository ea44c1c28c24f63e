#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace Kits::Cutscene {

class TrackGroup;

// One track of a cutscene's timeline, on its own object: "activation" shows the object from `start` for
// `duration` seconds; "animation" plays the animator state `state` on the actor of the group named `group`
// at `start`; "audio" plays the object's audio source at `start`.
class CutsceneTrack : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CutsceneTrack"; }

    std::string kind = "activation";
    float start = 0;
    float duration = 0;
    std::string group;
    std::string state;

    static void RegisterFields();

    // Moves the track from time `from` to `to` (from < to; a negative `from` starts the timeline).
    void Step(float from, float to, const TrackGroup* boundGroup);
    float End() const { return start + duration; }
};

} // namespace Kits::Cutscene
