#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <optional>
#include <vector>

namespace Engine {

class Collider;

// The physics world: every enabled collider on an active object, at its object's placement.
//
// Contacts. The physics phase of each frame brings the world up to date with the transforms and finds
// the pairs of colliders that overlap. A pair where at least one collider is a trigger and at least one
// side has a rigid body (its own or an ancestor's) is a trigger contact: OnTriggerEnter on the first step
// it overlaps, OnTriggerStay on each later one, OnTriggerExit on the first step it no longer does. A pair
// of two solid colliders with at least one rigid body is a collision, reported the same way through
// OnCollisionEnter, Stay and Exit. Colliders of one object, or under one rigid body, never meet. A pair
// also ends when it stops qualifying (a rigid body removed, a trigger flag changed) or when one of its
// colliders leaves the world (disabled, its object deactivated): the exit arrives at the next physics step.
// When a collider of the pair was destroyed, the pair ends without an exit on either side.
//
// Queries see the world as it is when they are asked: a transform or shape changed since the last query
// is brought up to date first. Layer masks select colliders by their object's layer; triggers are hit
// when `queriesHitTriggers` says so, unless the query says otherwise. Non-finite input hits nothing.
class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static inline bool queriesHitTriggers = true;

    // The nearest hit along the ray within `maxDistance`.
    static std::optional<RaycastHit>
    Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // One hit per collider met, nearest first (ties in collider creation order).
    static std::vector<RaycastHit>
    RaycastAll(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Sweeps a sphere, or a capsule with end centres p1 and p2, along `direction`. The nearest hit leaves
    // out colliders the shape overlaps where it starts; the lists include them, at distance 0 with a point
    // where the two touch.
    static std::optional<RaycastHit>
    SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity,
               int layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity,
                  int layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::optional<RaycastHit>
    CapsuleCast(Vector3 p1, Vector3 p2, float radius, Vector3 direction, float maxDistance = kInfinity,
                int layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    CapsuleCastAll(Vector3 p1, Vector3 p2, float radius, Vector3 direction, float maxDistance = kInfinity,
                   int layerMask = kDefaultRaycastLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders that overlap the shape, in collider creation order.
    static std::vector<Collider*>
    OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*>
    OverlapCapsule(Vector3 p1, Vector3 p2, float radius, int layerMask = kAllLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*>
    OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::Identity(),
               int layerMask = kAllLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Brings the world up to date with the transforms and shapes now.
    static void SyncTransforms();
    // The physics phase: brings the world up to date, finds contacts and delivers their calls.
    static void Simulate();
    // Colliders now in the world.
    static int ColliderCount();

private:
    friend class Collider;
    static void Add(Collider& collider);
    static void Remove(Collider& collider);
    static void MarkShapeChanged(Collider& collider);
};

} // namespace Engine
