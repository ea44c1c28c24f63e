#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <vector>

namespace Kits::Cutscene {

class CutsceneShot;
class CutsceneTrack;
class TrackGroup;

// A cutscene player on the game clock: the shots, track groups and tracks below its object (inactive ones
// included) form its timeline of `duration` seconds. Raises `Finished` when playback reaches the end.
class Cutscene : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "Cutscene"; }

    float duration = 0;
    bool canSkip = true;
    // When a shot begins, this becomes a child of the shot's camera, its local placement kept.
    Engine::Ref<Engine::Transform> cameraFollower;
    // The screen-effect profile of shots that have none of their own; its user applies it.
    std::shared_ptr<Engine::Asset> ppProfileInherited;
    // (sender) once playback has ended.
    Engine::Event<Cutscene*> Finished;
    // (sender, shot) when a shot begins.
    Engine::Event<Cutscene*, CutsceneShot*> ShotBegan;

    static void RegisterFields();

    void Play();
    void Pause() { playing = false; }
    void Stop();
    // Jumps to the end when the cutscene allows skipping.
    void Skip();
    bool IsPlaying() const { return playing; }
    float Time() const { return time; }
    float Duration() const { return duration; }
    std::vector<TrackGroup*> TrackGroups() const;

protected:
    void Update() override;

private:
    void StepTo(float to);
    void Finish();
    TrackGroup* GroupNamed(const std::string& name) const;

    bool playing = false;
    bool started = false;
    float time = 0;
};

} // namespace Kits::Cutscene
