#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"

// An ambient creature that strolls around the spot where it became active: idle for 2 to 4 seconds, then
// a walk to a random point of the square of half-width walkRange around the start, then idle again. A
// creature whose agent is off the mesh when a walk is due stays where it is for good.
class WorldBeastieBehavior : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "WorldBeastieBehavior"; }
    // Makes the component and its settings storable in templates.
    static void RegisterFields();

    float walkRange = 0;
    float walkSpeed = 0;
    bool isWalking = false;

    Engine::Vector3 StartPosition() const { return _startPosition; }

protected:
    void Start() override;
    void Update() override;

private:
    void Idle();
    Engine::Routine ChooseDestinationLater(int seconds);
    void ChooseDestination();

    Engine::Vector3 _startPosition;
    Engine::Vector3 _destination;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::NavMeshAgent> _nav;
};
