/*
 * Slows or speeds up an object tree by the product of the time lines on it and above it. Animators
 * and particle systems get their speed pushed by Apply when a scale or enabled state changes,
 * while the local clock and tweens read ScaleOf afresh. A shared table of own speeds keeps
 * repeated pushes from compounding.
 */
#include "kits/TimeLine.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

#include <unordered_map>

namespace Kits {

namespace {

// The speed each scaled component had of its own before a time line first scaled it, by instance id.
struct OwnSpeed {
    Engine::Ref<Engine::Component> component;
    float speed;
};
std::unordered_map<int, OwnSpeed>& OwnSpeeds() {
    static std::unordered_map<int, OwnSpeed> speeds;
    return speeds;
}

// The first call for a component records its current speed and later calls return that record. An
// animator of speed 2 set to 1 by scale 0.5 goes back to 2 at scale 1. A speed set directly after
// the first scaling is overwritten by the next Apply.
float OwnSpeedOf(Engine::Component& c, float current) {
    auto& speeds = OwnSpeeds();
    auto it = speeds.find(c.GetInstanceID());
    if (it == speeds.end() || !it->second.component) {
        // Dead entries are swept on a miss, which also covers an id whose old component is gone.
        std::erase_if(speeds, [](const auto& e) { return !e.second.component; });
        it = speeds.insert_or_assign(c.GetInstanceID(), OwnSpeed{&c, current}).first;
    }
    return it->second.speed;
}

bool HasTimeLine(const Engine::GameObject& go) {
    return go.GetComponent<TimeLine>() != nullptr;
}

// `scale` holds at `go`; a lower object with time lines of its own adds their scales.
void ScaleTree(Engine::GameObject& go, float scale, const TimeLine* skip) {
    for (Engine::Animator* a : go.GetComponents<Engine::Animator>()) {
        a->SetSpeed(OwnSpeedOf(*a, a->Speed()) * scale);
    }
    for (Engine::ParticleSystem* p : go.GetComponents<Engine::ParticleSystem>()) {
        p->main.simulationSpeed = OwnSpeedOf(*p, p->main.simulationSpeed) * scale;
    }
    Engine::Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Engine::GameObject& child = t.GetChild(i).GetGameObject();
        // ScaleOf multiplies from the child up to the root, so it replaces the inherited scale and
        // must not be multiplied by it.
        ScaleTree(child, HasTimeLine(child) ? TimeLine::ScaleOf(child, skip) : scale, skip);
    }
}

} // namespace

void TimeLine::SetIndividualTimeScale(float value) {
    individualTimeScale = value;
    // While inactive the value is just stored; OnEnable applies it later.
    if (IsActiveAndEnabled()) {
        Apply(nullptr);
    }
}

float TimeLine::DeltaTime() const {
    return Engine::Time::DeltaTime() * TimeScale();
}

Engine::WaitUntil TimeLine::WaitForSeconds(float seconds) const {
    // The deadline is in local time: from 3, a wait of 2 ends at 5, which takes 4 game seconds at
    // scale 0.5. A destroyed time line ends the wait.
    const double until = localTime + seconds;
    return Engine::WaitUntil{[self = Engine::Ref<TimeLine>(const_cast<TimeLine*>(this)), until] {
        return !self || self->localTime >= until;
    }};
}

float TimeLine::ScaleOf(const Engine::GameObject& go, const TimeLine* skip) {
    float scale = 1;
    for (const Engine::Transform* t = &go.GetTransform(); t != nullptr; t = t->Parent()) {
        // Read in place: tweens ask every frame.
        for (const auto& c : t->GetGameObject().Components()) {
            const auto* line = dynamic_cast<const TimeLine*>(c.get());
            // OnDisable passes its own line as `skip`, so its factor drops out whatever the
            // enabled flag says then.
            if (line != nullptr && line != skip && line->IsEnabled() && !line->WasDestroyed()) {
                scale *= line->individualTimeScale;
            }
        }
    }
    return scale;
}

void TimeLine::Update() {
    localTime += DeltaTime();
}

void TimeLine::Apply(const TimeLine* skip) {
    ScaleTree(GetGameObject(), ScaleOf(GetGameObject(), skip), skip);
}

} // namespace Kits
