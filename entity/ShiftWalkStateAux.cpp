/*
 * Feeds a navigation agent one destination at a time from a queue. AddNextWayPoint starts the
 * agent when the queue was empty; from then on Update detects arrival, runs the point's callback
 * and sends the agent to the next head. Awake must have found the agent first, as Update does
 * nothing without one.
 */
#include "entity/ShiftWalkStateAux.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"

namespace BrixFramework {

void ShiftWalkStateAux::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<ShiftWalkStateAux>("ShiftWalkStateAux");
}

void ShiftWalkStateAux::Awake() {
    nma = GetGameObject().GetComponent<Engine::NavMeshAgent>();
}

void ShiftWalkStateAux::AddNextWayPoint(float x, float y, float z, StopFunc func) {
    const bool wasEmpty = wayPointQueue.empty();
    wayPointQueue.push_back({0, {x, y, z}, std::move(func)});
    // The agent is already heading for the head point; a new destination now would make it skip
    // that one.
    if (!wasEmpty) {
        return;
    }
    if (Engine::NavMeshAgent* agent = nma.Get()) {
        agent->SetDestination({x, y, z});
        agent->SetIsStopped(false);
    }
    SetEnabled(true);
}

void ShiftWalkStateAux::Update() {
    Engine::NavMeshAgent* agent = nma.Get();
    if (wayPointQueue.empty() || agent == nullptr) {
        return;
    }
    const float remaining = agent->RemainingDistance();
    // The agent comes to rest at its stopping distance give or take rounding.
    if (remaining > agent->stoppingDistance + Engine::NavMeshAgent::kArrivalSlack) {
        return;
    }
    // Taken off before the call: a callback may add the next point.
    StopFunc reached = std::move(wayPointQueue.front().stopFunc);
    wayPointQueue.pop_front();
    if (reached) {
        reached(remaining);
    }
    if (!wayPointQueue.empty()) {
        agent->SetDestination(wayPointQueue.front().pos);
    } else if (stopFunc) {
        // Disabled before the call, so a callback that adds a point can enable the component
        // again.
        SetEnabled(false);
        stopFunc(remaining);
    }
}

} // namespace BrixFramework
