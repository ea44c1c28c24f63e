/*
 * Moves its object along a spline by keeping a single position from 0 to 1 and writing the pose
 * found there. Each frame refreshes the spline, takes over its timing if it was rebuilt, advances
 * the position and applies it. Starting is a routine, because the spline may not have been built
 * yet when this component starts. SetRelativePosition changes the position alone; Apply must
 * follow for the object to move.
 */
#include "kits/spline/SplineController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// 1.25 gives 0.25 and -0.25 gives 0.75. A tiny negative value can round up to exactly 1, which is
// turned into 0 to keep the result below 1.
float Wrap01(float value) {
    const float wrapped = value - std::floor(value);
    return wrapped >= 1 ? 0 : wrapped;
}

} // namespace

void SplineController::SetSpline(::Spline* value) {
    spline = value;
    // Revisions count up from 0, so -1 matches none and the new spline's timing is taken over.
    seenRevision = -1;
    FollowSplineRefresh();
}

void SplineController::SetRelativePosition(float value) {
    position = loop ? Wrap01(value) : std::clamp(value, 0.0f, 1.0f);
}

void SplineController::FollowSplineRefresh() {
    ::Spline* s = spline.Get();
    if (s == nullptr || s->Revision() == seenRevision) {
        return;
    }
    seenRevision = s->Revision();
    if (s->TimeControlled && s->IsInitialized()) {
        const float duration = s->TimeControlledDuration();
        // The speed is in whole splines per second: a duration of 4 gives 0.25. No duration means
        // infinite speed, which Update handles separately.
        speed = duration > 0 ? 1 / duration : std::numeric_limits<float>::infinity();
    }
}

void SplineController::Apply() {
    ::Spline* s = spline.Get();
    if (s == nullptr) {
        return;
    }
    s->Refresh();
    FollowSplineRefresh();
    GetTransform().SetLocalPosition(s->PointAt(position));
    GetTransform().SetLocalRotation(s->RotationAt(position));
}

void SplineController::Warp(float delta) {
    SetRelativePosition(position + delta);
    Apply();
}

void SplineController::Prepare() {
    SetRelativePosition(InitialPosition);
    Apply();
    if (PlayAutomatically) {
        Play();
    }
}

void SplineController::ReStart() {
    StartRoutine(AsyncReStart());
}

Engine::Routine SplineController::AsyncReStart() {
    if (spline.Get() == nullptr) {
        co_return;
    }
    // The reference is tested again after each wait, since the spline may be gone by the next
    // frame.
    while (spline.Get() != nullptr && !spline.Get()->IsInitialized()) {
        co_await Engine::NextFrame{};
    }
    if (spline.Get() != nullptr) {
        Prepare();
    }
}

void SplineController::AddEndReachedOnce(std::function<void(SplineController&)> listener) {
    if (!endReached) {
        return;
    }
    // The listener needs its own id to remove itself, but Add returns it only after the listener
    // is built, so both share this cell. The weak owner keeps the event from holding itself alive
    // through its own listener.
    auto id = std::make_shared<int>(0);
    std::weak_ptr<EndReached> owner = endReached;
    *id = endReached->Add([owner, id, listener = std::move(listener)](SplineController& c) {
        if (auto event = owner.lock()) {
            event->Remove(*id);
        }
        listener(c);
    });
}

void SplineController::RemoveEndReachedListeners() {
    if (endReached) {
        endReached->Clear();
    }
}

void SplineController::Start() {
    if (spline.Get() != nullptr) {
        ReStart();
    }
}

void SplineController::Update() {
    if (!playing || spline.Get() == nullptr) {
        return;
    }
    spline.Get()->Refresh();
    FollowSplineRefresh();
    // Infinite speed covers the whole spline in one frame; multiplying it by a frame time of 0
    // would not give a number.
    const float step = std::isinf(speed) ? 1.0f : speed * Engine::Time::DeltaTime();
    const float next = position + step;
    // Decided on the raw value, before clamping or wrapping hides how far the step went. A looping
    // controller does not report an end.
    const bool reachedEnd = !loop && next >= 1;
    SetRelativePosition(next);
    Apply();
    if (reachedEnd) {
        // Cleared before the listeners run, so one of them can start playback again without it
        // being undone here.
        playing = false;
        // Held here: a listener may replace the event.
        if (const auto event = endReached) {
            event->Invoke(*this);
        }
    }
}
