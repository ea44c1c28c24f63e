#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"

#include <functional>
#include <vector>

namespace Quern::Entity {

// Walks the entity's agent with the on-screen joystick: each handled move is a short step of the mesh in
// the stick's direction, turned by the main camera's heading. Moves closer than StepInterval in unscaled
// time are dropped; a step that cannot be reached in full is tried shorter, by StepRatios in turn.
class PlayerMove : public Engine::Behaviour {
public:
    using WalkFunc = std::function<void(float, float, float)>;
    using IdleFunc = std::function<void()>;

    std::string_view TypeName() const override { return "PlayerMove"; }

    float StepInterval = 0.03f;
    float StoppingDistance = 0.05f;
    float StepLength = 1;
    std::vector<float> StepRatios{1, 0.3f, 0.1f};
    // The last step; one unit along +Z before the first.
    Engine::Vector3 movement{0, 0, 1};
    // Told the point one step ahead when a walk starts.
    WalkFunc walkLuaFunc;
    // Told when a walk ends.
    IdleFunc idleFunc;
    float lastMoveTime = 0;

    void SetDelegate(WalkFunc moveFunc, IdleFunc stopFunc);
    // Looks up the object's agent when none is known yet.
    void AddNav();
    void OnMoveStart();
    void OnMove(Engine::Vector2 p);
    void OnMoveEnd();
    void OnMoveSpeed(Engine::Vector2 /*p*/) {}

protected:
    void Start() override;

private:
    Engine::Ref<Engine::NavMeshAgent> _nav;
    // Reused for every step tried.
    Engine::NavMeshPath nmp;
};

} // namespace Quern::Entity
