#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/ObstacleAvoidanceType.h"

namespace Engine {

// Walks its object over the navigation mesh, once per frame in scaled time.
//
// On the mesh: when the agent is enabled, and on Warp(), it looks for the mesh within its height of its
// position; found, it stands on the nearest point and is on the mesh, otherwise it is not (and a warp
// fails, leaving it where it was). Off the mesh it takes no destination and does not move.
// Motion: along the path's corners, its speed growing by `acceleration` per second up to `speed`,
// turning towards its motion by at most `angularSpeed` degrees per second; it stops, with zero
// velocity and its path kept, once the path's end is within `stoppingDistance`. Paths are calculated at
// once, so a path is never pending. The same frames give the same motion.
class NavMeshAgent : public Behaviour {
public:
    std::string_view TypeName() const override { return "NavMeshAgent"; }

    // How far beyond its stopping distance a stopped agent may stand, from rounding.
    static constexpr float kArrivalSlack = 1e-5f;

    float speed = 3.5f;
    float acceleration = 8;
    float angularSpeed = 120;
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2;
    int areaMask = -1;
    bool updatePosition = true;
    bool updateRotation = true;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;

    // False when the agent is off the mesh or no path leads towards the point (a partial path is taken).
    bool SetDestination(Vector3 target);
    Vector3 Destination() const { return destination; }
    // The agent's own path query from where it stands.
    bool CalculatePath(Vector3 target, NavMeshPath& result) const;
    // Follows a path calculated elsewhere; false for an invalid one or off the mesh.
    bool SetPath(const NavMeshPath& value);
    const NavMeshPath& Path() const { return path; }
    void ResetPath();
    bool Warp(Vector3 position);

    bool IsOnNavMesh() const { return onNavMesh; }
    bool IsStopped() const { return stopped; }
    void SetIsStopped(bool value) { stopped = value; }
    bool HasPath() const { return hasPath; }
    bool PathPending() const { return false; }
    // Along the remaining corners; 0 without a path.
    float RemainingDistance() const;
    Vector3 Velocity() const { return velocity; }
    // Where the agent is on the mesh (its object's position too, while updatePosition is on).
    Vector3 NextPosition() const { return position; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool Place(Vector3 at);
    void Turn(Vector3 direction, float dt);

    NavMeshPath path;
    Vector3 destination;
    Vector3 position;
    Vector3 velocity;
    size_t nextCorner = 0;
    bool hasPath = false;
    bool stopped = false;
    bool onNavMesh = false;
};

} // namespace Engine
