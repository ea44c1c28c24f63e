#include "entity/CharacterAux.h"

#include "engine/nav/NavMeshAgent.h"

namespace BrixFramework {

bool CharacterAux::IsMoving() const {
    const auto* agent = GetGameObject().GetComponent<Engine::NavMeshAgent>();
    if (agent == nullptr || !agent->IsOnNavMesh()) {
        return false;
    }
    if (agent->PathPending() || agent->RemainingDistance() > agent->stoppingDistance) {
        return true;
    }
    return agent->HasPath() && Engine::Vector3::Dot(agent->Velocity(), agent->Velocity()) != 0;
}

} // namespace BrixFramework
