/*
 * Drives a timeline by moving one clock and telling everything below the object which stretch of
 * time was crossed. Playing from the start, the frame update and skipping all go through StepTo,
 * which steps the tracks before it switches the shots. The hierarchy is searched again on every
 * step, so no list of shots or tracks has to be kept current.
 */
#include "kits/cutscene/Cutscene.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kits/cutscene/CutsceneShot.h"
#include "kits/cutscene/CutsceneTrack.h"
#include "kits/cutscene/TrackGroup.h"

#include <algorithm>

namespace Kits::Cutscene {

void Cutscene::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    auto& type = R::RegisterType<Cutscene>("Cutscene");
    // The empty check keeps a repeated call from adding the fields twice.
    if (type.fields.empty()) {
        R::AddField(type, "duration", &Cutscene::duration);
        R::AddField(type, "canSkip", &Cutscene::canSkip);
        R::AddReference(type, "cameraFollower", &Cutscene::cameraFollower);
    }
    TrackGroup::RegisterFields();
    CutsceneTrack::RegisterFields();
    CutsceneShot::RegisterFields();
}

std::vector<TrackGroup*> Cutscene::TrackGroups() const {
    return GetGameObject().GetComponentsInChildren<TrackGroup>(true);
}

TrackGroup* Cutscene::GroupNamed(const std::string& name) const {
    for (TrackGroup* group : TrackGroups()) {
        if (group->GetGameObject().Name() == name) {
            return group;
        }
    }
    return nullptr;
}

void Cutscene::Play() {
    if (!started) {
        started = true;
        time = 0;
        playing = true;
        // The timeline's first instant: what starts at 0 starts now.
        StepTo(0);
        return;
    }
    playing = true;
}

void Cutscene::Stop() {
    playing = false;
    started = false;
    time = 0;
}

void Cutscene::Skip() {
    if (canSkip && started) {
        StepTo(duration);
        Finish();
    }
}

void Cutscene::Update() {
    if (!playing) {
        return;
    }
    // Capped so that the last step lands exactly on the duration, however long the frame was.
    StepTo(std::min(time + Engine::Time::DeltaTime(), duration));
    if (time >= duration) {
        Finish();
    }
}

void Cutscene::StepTo(float to) {
    // A start counts as crossed only if it lies after `from`, so the first step uses -1 to let a
    // start of 0 through.
    const float from = time == 0 && to == 0 ? -1 : time;
    time = to;
    for (CutsceneTrack* track : GetGameObject().GetComponentsInChildren<CutsceneTrack>(true)) {
        track->Step(from, to, track->group.empty() ? nullptr : GroupNamed(track->group));
    }
    for (CutsceneShot* shot : GetGameObject().GetComponentsInChildren<CutsceneShot>(true)) {
        const bool on = shot->start <= to && to < shot->End();
        // A shot that was jumped over does not begin: stepping from 1 to 4 crosses the start of a
        // shot at 2 to 3, but it is already over.
        const bool begins = from < shot->start && shot->start <= to && on;
        shot->GetGameObject().SetActive(on);
        if (begins && cameraFollower) {
            cameraFollower->SetParent(&shot->GetTransform(), false);
        }
        if (begins) {
            ShotBegan.Invoke(this, shot);
        }
    }
}

void Cutscene::Finish() {
    // The flags are cleared before the event, so a listener that calls Play starts again from 0.
    playing = false;
    started = false;
    Finished.Invoke(this);
}

} // namespace Kits::Cutscene
