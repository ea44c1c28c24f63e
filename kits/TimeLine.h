#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Engine {
class GameObject;
}

namespace Kits {

// The per-object time scale. Its individual time scale, times that of every time line above it, is the
// speed of what lies under its object: the animators and particle systems there (until a lower object
// has a time line of its own), the tweens that target something there, and routines that wait on it.
class TimeLine : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TimeLine"; }

    float IndividualTimeScale() const { return individualTimeScale; }
    void SetIndividualTimeScale(float value);
    // The individual scale times that of the time lines above.
    float TimeScale() const { return ScaleOf(GetGameObject()); }
    // Scaled game time of this frame under this time line.
    float DeltaTime() const;
    // Time under this time line since it was added.
    double LocalTime() const { return localTime; }
    // For routines: `co_await timeLine.WaitForSeconds(2);` waits two seconds of this time line's time.
    Engine::WaitUntil WaitForSeconds(float seconds) const;

    // The product of the enabled time lines on `go` and its parents, leaving out `skip`.
    static float ScaleOf(const Engine::GameObject& go, const TimeLine* skip = nullptr);

protected:
    void OnEnable() override { Apply(nullptr); }
    void OnDisable() override { Apply(this); }
    void Update() override;

private:
    // Sets the speeds below this object to their own speed times the scale there.
    void Apply(const TimeLine* skip);

    float individualTimeScale = 1;
    double localTime = 0;
};

} // namespace Kits
