#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Kits::Cutscene {

// A group of a cutscene's tracks, named by its object: its animation tracks drive the group's actor, or
// its placeholder actor while none is bound.
class TrackGroup : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TrackGroup"; }

    Engine::Ref<Engine::Transform> placeholder;

    static void RegisterFields();

    Engine::Transform* Placeholder() const { return placeholder.Get(); }
    Engine::Transform* Actor() const { return actor.Get(); }
    void SetActor(Engine::Transform* value) { actor = value; }
    // The bound actor, else the placeholder.
    Engine::Transform* Animated() const { return actor ? actor.Get() : placeholder.Get(); }

private:
    Engine::Ref<Engine::Transform> actor;
};

} // namespace Kits::Cutscene
