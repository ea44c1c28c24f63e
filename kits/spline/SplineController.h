#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "kits/spline/Spline.h"

#include <functional>
#include <memory>

// Moves its object along a spline, by a relative position 0..1 advancing `speed` per second (scaled
// time) while playing. The spline's world pose at the position becomes the object's local pose, so the
// run happens within the frame of the object's parent. Does nothing while disabled. A run that is not
// looping stops at the end and raises end-reached once.
//
// A time-controlled spline sets the speed to 1 / its duration when it is given and whenever it refreshes,
// so a run takes that long; a duration of 0 reaches the end on the next step.
class SplineController : public Engine::Behaviour {
public:
    using EndReached = Engine::Event<SplineController&>;

    std::string_view TypeName() const override { return "SplineController"; }

    float speed = 0.1f;
    float InitialPosition = 0;
    bool PlayAutomatically = true;
    // Wraps around at the end instead of stopping.
    bool loop = false;

    ::Spline* Spline() const { return spline.Get(); }
    void SetSpline(::Spline* value);

    float RelativePosition() const { return position; }
    void SetRelativePosition(float value);

    void Play() { playing = true; }
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }

    // Places the object at the current position now.
    void Apply();
    // Moves the position by `delta` (clamped to 0..1, or wrapped when looping) and places the object.
    void Warp(float delta);
    // Back to the initial position, placed, and playing when it plays automatically.
    void Prepare();
    // Prepares once the spline is initialised, waiting frames for it; nothing without a spline.
    void ReStart();

    // The end-reached event: a new empty one, none at all (then nothing is raised), and its listeners.
    void ResetEndReached() { endReached = std::make_shared<EndReached>(); }
    void ClearEndReached() { endReached.reset(); }
    bool HasEndReached() const { return endReached != nullptr; }
    // A listener taken off after its first call; nothing when there is no event.
    void AddEndReachedOnce(std::function<void(SplineController&)> listener);
    void RemoveEndReachedListeners();
    int EndReachedListenerCount() const { return endReached ? static_cast<int>(endReached->Count()) : 0; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Routine AsyncReStart();
    // Takes the time-controlled speed after the spline refreshed.
    void FollowSplineRefresh();

    Engine::Ref<::Spline> spline;
    std::shared_ptr<EndReached> endReached = std::make_shared<EndReached>();
    float position = 0;
    int seenRevision = -1;
    bool playing = false;
};
