/*
 * Walks an agent along a path's corners, one step per Update. Placing it samples the mesh and
 * fixes the position every later step starts from; setting a path copies the corners and aims at
 * the second. Update then spends a distance budget corner by corner, derives the velocity and
 * turns the object. While walking, the position is written to the transform and not read back from
 * it.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {} // namespace

bool NavMeshAgent::Place(Vector3 at) {
    auto hit = NavMesh::SamplePosition(at, height, areaMask);
    if (!hit) {
        return false;
    }
    position = hit->position;
    onNavMesh = true;
    if (updatePosition) {
        GetTransform().SetPosition(position);
    }
    return true;
}

// The flag is cleared first because Place leaves it untouched when it finds no mesh.
void NavMeshAgent::OnEnable() {
    onNavMesh = false;
    Place(GetTransform().Position());
}

// The mesh is sampled before anything changes, so a failed warp keeps the path and the velocity.
bool NavMeshAgent::Warp(Vector3 at) {
    if (!at.IsFinite() || !NavMesh::SamplePosition(at, height, areaMask)) {
        return false;
    }
    ResetPath();
    return Place(at);
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& result) const {
    if (!onNavMesh) {
        result.ClearCorners();
        return false;
    }
    return NavMesh::CalculatePath(position, target, areaMask, result);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    NavMeshPath found;
    if (!CalculatePath(target, found)) {
        return false;
    }
    SetPath(found);
    // SetPath has just stored the last corner; on a partial path that differs from the point asked
    // for, which is kept here.
    destination = target;
    return true;
}

bool NavMeshAgent::SetPath(const NavMeshPath& value) {
    if (!onNavMesh || value.status == NavMeshPathStatus::PathInvalid || value.corners.empty()) {
        return false;
    }
    path = value;
    destination = path.corners.back();
    // Corner 0 is the path's start, so walking begins at corner 1.
    nextCorner = 1;
    hasPath = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    path.ClearCorners();
    hasPath = false;
    nextCorner = 0;
    velocity = {};
}

float NavMeshAgent::RemainingDistance() const {
    if (!hasPath) {
        return 0;
    }
    float total = 0;
    Vector3 from = position;
    for (size_t i = nextCorner; i < path.corners.size(); ++i) {
        total += Vector3::Distance(from, path.corners[i]);
        from = path.corners[i];
    }
    return total;
}

void NavMeshAgent::Turn(Vector3 direction, float dt) {
    if (!updateRotation || (direction.x == 0 && direction.z == 0)) {
        return;
    }
    Transform& t = GetTransform();
    // A yaw of 0 faces +z and 90 faces +x, hence x before z.
    const float want = std::atan2(direction.x, direction.z) * 180 / std::numbers::pi_v<float>;
    const float have = t.EulerAngles().y;
    // Takes the shorter way round: want -170 and have 170 differ by -340, which becomes 20.
    float delta = std::remainder(want - have, 360.0f);
    const float most = angularSpeed * dt;
    delta = std::clamp(delta, -most, most);
    t.SetEulerAngles({0, have + delta, 0});
}

void NavMeshAgent::Update() {
    if (!onNavMesh || !hasPath) {
        return;
    }
    const float dt = Time::DeltaTime();
    if (stopped || RemainingDistance() <= stoppingDistance) {
        velocity = {};
        return;
    }
    const float current = velocity.Magnitude();
    const float pace = std::clamp(current + acceleration * dt, 0.0f, std::max(speed, 0.0f));
    // Never past the point where the agent is to stop.
    float step = std::min(pace * dt, RemainingDistance() - stoppingDistance);
    const Vector3 start = position;
    Vector3 heading;
    // With a step of 5 and corners 3 and then 4 away, the agent reaches the first and goes 2
    // towards the second. A corner at zero distance costs nothing and leaves the heading alone.
    while (step > 0 && nextCorner < path.corners.size()) {
        const Vector3 to = path.corners[nextCorner] - position;
        const float length = to.Magnitude();
        if (length > 0) {
            heading = to / length;
        }
        if (length <= step) {
            position = path.corners[nextCorner];
            step -= length;
            ++nextCorner;
        } else {
            position += heading * step;
            step = 0;
        }
    }
    velocity = dt > 0 ? (position - start) / dt : Vector3{};
    // The displacement only tells whether the agent moved. Across a corner it is shorter than the
    // way walked, and would lower the speed the next frame accelerates from.
    if (velocity.Magnitude() > 0) {
        velocity = heading * pace;
    }
    if (RemainingDistance() <= stoppingDistance + kArrivalSlack) {
        velocity = {};
    }
    if (updatePosition) {
        GetTransform().SetPosition(position);
    }
    Turn(heading, dt);
}

} // namespace Engine
