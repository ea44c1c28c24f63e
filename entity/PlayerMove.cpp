/*
 * Turns joystick events into NavMeshAgent commands: OnMoveStart enables and resumes the agent,
 * OnMove gives it short paths, and OnMoveEnd halts it where it stands. The script delegates hear
 * only the start and the end.
 */
#include "entity/PlayerMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Quaternion.h"
#include "engine/render/Camera.h"

namespace Quern::Entity {

using Engine::Vector3;

void PlayerMove::SetDelegate(WalkFunc moveFunc, IdleFunc stopFunc) {
    walkLuaFunc = std::move(moveFunc);
    idleFunc = std::move(stopFunc);
}

void PlayerMove::AddNav() {
    if (!_nav) {
        _nav = GetGameObject().GetComponent<Engine::NavMeshAgent>();
    }
}

void PlayerMove::Start() {
    movement = {0, 0, 1};
    AddNav();
    nmp = {};
}

void PlayerMove::OnMoveStart() {
    AddNav();
    if (Engine::NavMeshAgent* agent = _nav.Get()) {
        agent->SetEnabled(true);
        agent->stoppingDistance = StoppingDistance;
    }
    if (walkLuaFunc) {
        const Vector3 ahead = GetTransform().Position() + movement;
        walkLuaFunc(ahead.x, ahead.y, ahead.z);
    }
    // Looked up again because the script call above may have destroyed the agent.
    if (Engine::NavMeshAgent* agent = _nav.Get()) {
        agent->SetIsStopped(false);
    }
}

void PlayerMove::OnMove(Engine::Vector2 p) {
    const float now = Engine::Time::UnscaledTime();
    // With an interval of 0.03, a move handled at 1.00 drops one at 1.02 and lets one at 1.04
    // through. A centred stick also uses up the interval, as the time is stored before that check.
    if (now - lastMoveTime < StepInterval) {
        return;
    }
    lastMoveTime = now;
    const Engine::Camera* camera = Engine::Camera::Main();
    if ((p.x == 0 && p.y == 0) || camera == nullptr) {
        return;
    }
    const float yaw = camera->GetTransform().EulerAngles().y;
    const Vector3 turned = Engine::Quaternion::AngleAxis(yaw, Vector3::Up()) * Vector3(p.x, 0, p.y);
    // Scales every tilt to the same length: a stick at (0.3, 0.4) has magnitude 0.5, so the factor
    // is 2 for a StepLength of 1. The zero check above prevents a division by zero.
    movement = turned * (StepLength / turned.Magnitude());

    AddNav();
    Engine::NavMeshAgent* agent = _nav.Get();
    if (agent == nullptr || !agent->IsOnNavMesh()) {
        return;
    }
    agent->SetEnabled(true);
    const Vector3 position = GetTransform().Position();
    // The first path that is not invalid wins; if none is found, no new path is set.
    for (float ratio : StepRatios) {
        if (agent->CalculatePath(position + movement * ratio, nmp) &&
            nmp.status != Engine::NavMeshPathStatus::PathInvalid) {
            agent->SetPath(nmp);
            return;
        }
    }
}

void PlayerMove::OnMoveEnd() {
    AddNav();
    if (Engine::NavMeshAgent* agent = _nav.Get(); agent != nullptr && agent->IsOnNavMesh()) {
        agent->SetDestination(GetTransform().Position());
        if (agent->IsEnabled()) {
            agent->SetIsStopped(true);
        }
    }
    if (idleFunc) {
        idleFunc();
    }
}

} // namespace Quern::Entity
