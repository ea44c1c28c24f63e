/*
 * Makes a creature alternate between waiting and strolling around its starting point. Start
 * prepares the agent and enters Idle, which schedules ChooseDestination after a random wait; that
 * sets a destination and isWalking, and Update returns to Idle on arrival. Only one wait is
 * pending at a time, because Update leaves Idle alone while isWalking is false.
 */
#include "entity/WorldBeastieBehavior.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

void WorldBeastieBehavior::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    // A repeated call returns here, so the type and its fields are not registered twice.
    if (R::Find("WorldBeastieBehavior") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<WorldBeastieBehavior>("WorldBeastieBehavior");
    R::AddField(type, "walkRange", &WorldBeastieBehavior::walkRange);
    R::AddField(type, "walkSpeed", &WorldBeastieBehavior::walkSpeed);
}

void WorldBeastieBehavior::Start() {
    _startPosition = GetTransform().Position();
    _animator = GetGameObject().GetComponent<Engine::Animator>();
    auto& agent = GetGameObject().GetOrAddComponent<Engine::NavMeshAgent>();
    _nav = &agent;
    agent.obstacleAvoidanceType = Engine::ObstacleAvoidanceType::NoObstacleAvoidance;
    agent.stoppingDistance = 0.5f;
    agent.SetEnabled(true);
    isWalking = false;
    Idle();
}

void WorldBeastieBehavior::Idle() {
    // Cleared first so that Update does not call Idle again each frame and start further waits.
    isWalking = false;
    if (Engine::Animator* animator = _animator.Get();
        animator != nullptr && !animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) {
        animator->SetTrigger("ToIdle");
    }
    StartRoutine(ChooseDestinationLater(Engine::Random::Range(2, 5)));
}

Engine::Routine WorldBeastieBehavior::ChooseDestinationLater(int seconds) {
    co_await Engine::WaitForSeconds{static_cast<float>(seconds)};
    ChooseDestination();
}

void WorldBeastieBehavior::ChooseDestination() {
    Engine::NavMeshAgent* agent = _nav.Get();
    if (agent == nullptr || !agent->IsOnNavMesh()) {
        // No new wait is started here, so the cycle ends.
        return;
    }
    const float dx = Engine::Random::Range(-walkRange, walkRange);
    const float dz = Engine::Random::Range(-walkRange, walkRange);
    // Offsets count from the start, not the present position, so strolls do not drift: start x 10
    // with walkRange 3 gives 7..13. Height is the creature's current one.
    const Engine::Vector3 destination{_startPosition.x + dx, GetTransform().Position().y,
                                      _startPosition.z + dz};
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("ToWalk");
    }
    agent->speed = walkSpeed;
    agent->ResetPath();
    agent->SetDestination(destination);
    isWalking = true;
}

void WorldBeastieBehavior::Update() {
    const Engine::NavMeshAgent* agent = _nav.Get();
    // While a path is still being computed, the remaining distance does not yet describe the new
    // walk and could pass for an arrival.
    if (!isWalking || agent == nullptr || !agent->IsOnNavMesh() || agent->PathPending()) {
        return;
    }
    const float remaining = agent->RemainingDistance();
    // An agent comes to rest at its stopping distance, beyond 0.1: at rest there counts as arrived too,
    // or the creature would stand walking for ever after its first stroll.
    const bool atRest = remaining <= agent->stoppingDistance + Engine::NavMeshAgent::kArrivalSlack &&
                        agent->Velocity() == Engine::Vector3{};
    if (remaining <= 0.1f || atRest) {
        Idle();
    }
}
