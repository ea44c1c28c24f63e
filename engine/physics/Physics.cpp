/*
 * Mirrors registered colliders into a Bullet collision world, answers ray, sweep and overlap
 * queries against it, and turns touching pairs into enter, stay and exit calls on contact
 * handlers. A single World, created on first use, holds one Body per registered collider. Queries
 * and the physics step first run Sync, which re-places the bodies only when a collider or
 * transform has changed. Query hits go from Bullet's callbacks through a Filter into maps keyed by
 * collider, then leave in an order that doesn't depend on addresses. Bullet only detects contacts
 * here; no object is moved.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactHandler.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <unordered_map>

namespace Engine {

namespace {

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}

Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Values other than 0 and 2 mean y, matching the default case of MakeCapsule.
float AlongAxis(Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 2 ? v.z : v.y;
}

// A capsule along `axis` (0 x, 1 y, 2 z); `height` includes the caps.
std::unique_ptr<btConvexShape> MakeCapsule(int axis, float radius, float height) {
    // Bullet's capsule height is the distance between the cap centres, so both caps come off:
    // radius 0.5 and height 2 leave 1. A height below twice the radius is clamped to 0, which
    // makes the capsule a sphere.
    const float cylinder = std::max(height - 2 * radius, 0.0f);
    switch (axis) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

// A collider's presence in the Bullet world.
struct Body {
    Collider* collider = nullptr; // removed from the world before the collider goes away
    // Owned here; `object` keeps only a raw pointer to it, so the object must be out of the world
    // whenever this is replaced.
    std::unique_ptr<btCollisionShape> shape;
    // Used by mesh shapes only. The Bullet shape points at this array, and the array points into
    // the two vectors below without copying them, so none of them may change while the shape is in
    // use.
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    btCollisionObject object;
    Vector3 center;     // scaled centre offset in the object's rotated frame
    Vector3 shapeScale; // scale the shape was built for
    // Starts true so that the first placement builds the shape.
    bool shapeDirty = true;
    bool inWorld = false;
    int order = 0; // creation order of the collider, for stable results
};

// Builds the body's Bullet shape for the object's scale; false when the collider has no usable shape.
bool BuildShape(Body& body, Vector3 scale) {
    // The old shape goes before the mesh array it refers to. The caller must already have taken
    // the object out of the world, because the object points at the old shape until
    // setCollisionShape runs below, and an early return leaves no shape at all.
    body.shape.reset();
    body.meshArray.reset();
    const PhysicsShape s = body.collider->Shape();
    const Vector3 a = Abs(scale);
    // The offset keeps the sign of the scale, so a mirrored object mirrors its offset: centre (1,
    // 0, 0) at scale (-2, 1, 1) becomes (-2, 0, 0). Shape sizes use the absolute scale instead.
    body.center = Vector3::Scale(s.center, scale);
    body.shapeScale = scale;
    switch (s.kind) {
    case PhysicsShape::Kind::Box:
        // Bullet takes half extents: size (2, 4, 6) at scale (1, -1, 2) gives (1, 2, 6).
        body.shape = std::make_unique<btBoxShape>(ToBt(Abs(Vector3::Scale(s.size, a)) * 0.5f));
        break;
    case PhysicsShape::Kind::Sphere:
        // A sphere can't become an ellipsoid, so the largest axis scale wins: radius 0.5 at scale
        // (1, 3, 2) gives 1.5.
        body.shape = std::make_unique<btSphereShape>(std::fabs(s.radius) * std::max({a.x, a.y, a.z}));
        break;
    case PhysicsShape::Kind::Capsule: {
        const int axis = std::clamp(s.direction, 0, 2);
        // The radius grows with the larger of the two scales across the axis, the height with the
        // scale along it. A y capsule of radius 0.5 and height 2 at scale (2, 3, 1) gets radius 1
        // and height 6.
        const float across = axis == 0   ? std::max(a.y, a.z)
                             : axis == 1 ? std::max(a.x, a.z)
                                         : std::max(a.x, a.y);
        body.shape =
            MakeCapsule(axis, std::fabs(s.radius) * across, std::fabs(s.height) * AlongAxis(a, axis));
        break;
    }
    case PhysicsShape::Kind::Mesh: {
        const auto count = static_cast<int>(s.vertices.size());
        // Bullet reads vertices by these indices without checking them, so a bad index has to be
        // refused here. With no vertices the count is 0 and every index fails.
        if (s.triangles.empty() || s.triangles.size() % 3 != 0 ||
            std::ranges::any_of(s.triangles, [count](int i) { return i < 0 || i >= count; })) {
            return false;
        }
        body.meshVertices.clear();
        for (Vector3 v : s.vertices) {
            // The scale is baked into the vertices because the placement given to Bullet carries
            // only rotation and position.
            const Vector3 p = Vector3::Scale(v, scale);
            if (!p.IsFinite()) {
                return false;
            }
            body.meshVertices.insert(body.meshVertices.end(), {p.x, p.y, p.z});
        }
        body.meshIndices.assign(s.triangles.begin(), s.triangles.end());
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(body.meshIndices.size() / 3);
        // Bullet keeps these pointers rather than copying the data, which is why the vectors live
        // in the Body and are filled completely before their addresses are taken.
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(body.meshIndices.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = count;
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(body.meshVertices.data());
        // Vertices are packed as three scalars with no padding, matching the insert above; the
        // stride must change if that layout does.
        mesh.m_vertexStride = 3 * sizeof(btScalar);
        body.meshArray = std::make_unique<btTriangleIndexVertexArray>();
        body.meshArray->addIndexedMesh(mesh, PHY_INTEGER);
        body.shape = std::make_unique<btBvhTriangleMeshShape>(body.meshArray.get(), true);
        break;
    }
    }
    body.object.setCollisionShape(body.shape.get());
    return true;
}

// Instance ids of the two colliders, lower first: contacts are delivered in this order.
using PairKey = std::pair<int, int>;

// A touching pair as remembered from one step to the next. The colliders are held as Ref and
// checked before use, since a pair can outlast its colliders.
struct Contact {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    std::vector<ContactPoint> points; // on a's side
};

enum class Stage { Enter, Stay, Exit };

// Owns the Bullet world and the bodies in it. `slots` maps a collider to its index in `bodies`,
// and the two must change together. `dirty` and `syncedChanges` tell Sync whether there is work to
// do, and `contacts` holds the pairs that touched in the last step.
class World {
public:
    World() : dispatcher(&config), world(&dispatcher, &broadphase, &config) { alive = true; }
    // The bodies are declared after the Bullet world and so are destroyed before it; their objects
    // have to be taken out first or the world would be left pointing at freed memory.
    ~World() {
        alive = false;
        for (auto& b : bodies) {
            if (b->inWorld) {
                world.removeCollisionObject(&b->object);
            }
        }
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // False before the world is constructed and again once its destruction begins. Physics::Remove
    // and Physics::MarkShapeChanged test it, so a collider torn down late during program exit
    // doesn't reach a destroyed world.
    static inline bool alive = false;

    // Adding a collider twice has no effect. The body enters the Bullet world only at the next
    // Sync, once it has a shape and a placement.
    void Add(Collider& c) {
        if (slots.contains(&c)) {
            return;
        }
        auto body = std::make_unique<Body>();
        body->collider = &c;
        body->order = nextOrder++;
        // The query callbacks and Step get from a Bullet object back to its collider through this
        // pointer. The temporary probe of an overlap query leaves it null, which is how the two
        // are told apart.
        body->object.setUserPointer(&c);
        // Bullet skips pairs in which neither object is active, so the bodies are kept from ever
        // going to sleep.
        body->object.setActivationState(DISABLE_DEACTIVATION);
        slots[&c] = bodies.size();
        bodies.push_back(std::move(body));
        dirty = true;
    }

    // Remembered contacts are left alone: the next Step finds the pair missing and sends Exit if
    // both colliders still exist.
    void Remove(const Collider& c) {
        auto it = slots.find(&c);
        if (it == slots.end()) {
            return;
        }
        const size_t index = it->second;
        slots.erase(it);
        if (bodies[index]->inWorld) {
            world.removeCollisionObject(&bodies[index]->object);
        }
        // The last body fills the gap, so removal doesn't shift the others. Removing index 1 of 4
        // moves the body at 3 to 1 and corrects its slot. Positions in `bodies` therefore say
        // nothing about age, which is why `order` is stored separately.
        if (index + 1 != bodies.size()) {
            bodies[index] = std::move(bodies.back());
            slots[bodies[index]->collider] = index;
        }
        bodies.pop_back();
        dirty = true;
    }

    void MarkShapeChanged(const Collider& c) {
        if (auto it = slots.find(&c); it != slots.end()) {
            bodies[it->second]->shapeDirty = true;
            dirty = true;
        }
    }

    // An unregistered collider gets 0, the same value as the first one ever added.
    int OrderOf(const Collider* c) const {
        auto it = slots.find(c);
        return it != slots.end() ? bodies[it->second]->order : 0;
    }

    // Brings the Bullet world up to date with the colliders and transforms. It returns at once
    // when neither has changed, so calling it before each query is cheap; otherwise it places
    // every body again.
    void Sync() {
        if (!dirty && syncedChanges == Transform::ChangeCount()) {
            return;
        }
        for (auto& b : bodies) {
            Place(*b);
        }
        world.updateAabbs();
        // The bounds are rebuilt from nothing so that they can shrink as well as grow. The first
        // placed body sets them, otherwise the world origin would always be included. With nothing
        // placed they stay at zero.
        lowest = highest = {0, 0, 0};
        bool first = true;
        for (auto& b : bodies) {
            if (!b->inWorld) {
                continue;
            }
            btVector3 lo, hi;
            b->object.getCollisionShape()->getAabb(b->object.getWorldTransform(), lo, hi);
            if (first) {
                lowest = lo;
                highest = hi;
                first = false;
            }
            lowest.setMin(lo);
            highest.setMax(hi);
        }
        syncedChanges = Transform::ChangeCount();
        dirty = false;
    }

    // How far a ray from `origin` can meet anything: keeps long rays short enough for float precision.
    float Reach(Vector3 origin, float maxDistance) const {
        // The farthest point of a box from anywhere is one of its corners. The bits of i choose
        // the corner: 5 takes the highest x, lowest y and highest z.
        float reach = 0;
        for (int i = 0; i < 8; ++i) {
            const btVector3 corner((i & 1) != 0 ? highest.x() : lowest.x(),
                                   (i & 2) != 0 ? highest.y() : lowest.y(),
                                   (i & 4) != 0 ? highest.z() : lowest.z());
            reach = std::max(reach, (corner - ToBt(origin)).length());
        }
        // The extra 1 is slack so that a surface at the very edge isn't missed. With bounds from
        // (0, 0, 0) to (3, 4, 0), a ray from the origin with infinite maxDistance is cut to 6.
        // Sync must have run, as it sets the bounds.
        return std::min(maxDistance, reach + 1);
    }

    void Step();

    // The declaration order matters: the dispatcher is built from the config, and the world from
    // all three, so they must be constructed before it and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    // Held by pointer because Bullet stores the address of each Body's object, which has to stay
    // put when the vector grows or an element is moved.
    std::vector<std::unique_ptr<Body>> bodies;

private:
    // Gives one body its current shape and placement, and keeps it out of the world while it has
    // no usable shape or its transform isn't finite.
    void Place(Body& b) {
        const Transform& t = b.collider->GetTransform();
        const Vector3 scale = t.LossyScale();
        const Quaternion rotation = t.Rotation();
        const Vector3 position = t.Position();
        bool usable = scale.IsFinite() && Finite(rotation) && position.IsFinite();
        // A body without a shape tries to build again on each pass, so a rejected mesh costs a new
        // check every time Sync does work.
        if (usable && (b.shapeDirty || !(scale == b.shapeScale) || !b.shape)) {
            // BuildShape destroys the old shape, so the object leaves the world first. That also
            // discards Bullet's cached pairs for it, which were made for the old shape.
            if (b.inWorld) {
                world.removeCollisionObject(&b.object);
                b.inWorld = false;
            }
            usable = BuildShape(b, scale) && b.center.IsFinite();
            b.shapeDirty = false;
        }
        if (!usable || !b.shape) {
            if (b.inWorld) {
                world.removeCollisionObject(&b.object);
                b.inWorld = false;
            }
            return;
        }
        btTransform placement;
        placement.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
        // The centre is already scaled, so only the rotation is applied before adding the
        // position.
        placement.setOrigin(ToBt(position + rotation * b.center));
        b.object.setWorldTransform(placement);
        // Adding comes after the transform is set, since Bullet computes the object's first
        // bounding box from it.
        if (!b.inWorld) {
            world.addCollisionObject(&b.object);
            b.inWorld = true;
        }
    }

    void Deliver(const Contact& c, Stage stage);

    // The union of every placed collider's box, for Reach().
    btVector3 lowest{0, 0, 0}, highest{0, 0, 0};
    std::unordered_map<const Collider*, size_t> slots;
    std::uint64_t syncedChanges = ~std::uint64_t{0};
    bool dirty = true;
    int nextOrder = 0;
    std::map<PairKey, Contact> contacts;
};

World& TheWorld() {
    static World world;
    return world;
}

// The handle of the step in the player loop; Physics::Add sets it when it registers the step.
int stepSystem = 0;

// Whether the pair reports contacts, and of which kind.
std::optional<bool> Qualifies(const Collider& a, const Collider& b) {
    // An empty result means the pair reports nothing, false means a collision and true means a
    // trigger contact.
    if (&a.GetGameObject() == &b.GetGameObject()) {
        return std::nullopt;
    }
    const Rigidbody* ba = a.AttachedRigidbody();
    const Rigidbody* bb = b.AttachedRigidbody();
    // At least one side needs a rigid body, and colliders sharing one body don't report each
    // other. Two colliders without bodies, such as a floor and a wall, stay silent even when they
    // overlap.
    if ((ba == nullptr && bb == nullptr) || ba == bb) {
        return std::nullopt;
    }
    return a.isTrigger || b.isTrigger;
}

// Logs a handler's standard exception so that the remaining handlers still get their call.
// Exceptions of other types pass through.
template <class Fn> void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

// Calls `fn` on each contact handler of the collider's object, and of its rigid body's object when that
// is another one, while the object is active.
template <class Fn> void ForEachHandler(const Collider& c, Fn&& fn) {
    // Handlers may destroy objects or change component lists while they run, so both the objects
    // and the components are copied as Refs and checked just before use. A component added during
    // the calls isn't visited.
    std::vector<Ref<GameObject>> objects{&c.GetGameObject()};
    if (const Rigidbody* body = c.AttachedRigidbody();
        body != nullptr && &body->GetGameObject() != objects[0].Get()) {
        objects.emplace_back(&body->GetGameObject());
    }
    for (auto& object : objects) {
        if (!object || !object->ActiveInHierarchy()) {
            continue;
        }
        std::vector<Ref<Component>> comps(object->Components().begin(), object->Components().end());
        for (auto& ref : comps) {
            // Components that don't implement ContactHandler give null here, as does a Ref that no
            // longer points to anything.
            if (auto* handler = dynamic_cast<ContactHandler*>(ref.Get())) {
                Guarded([&] { fn(*handler); });
            }
        }
    }
}

void Call(ContactHandler& h, Stage stage, Collider& other) {
    switch (stage) {
    case Stage::Enter:
        h.OnTriggerEnter(other);
        break;
    case Stage::Stay:
        h.OnTriggerStay(other);
        break;
    case Stage::Exit:
        h.OnTriggerExit(other);
        break;
    }
}

void Call(ContactHandler& h, Stage stage, const Collision& collision) {
    switch (stage) {
    case Stage::Enter:
        h.OnCollisionEnter(collision);
        break;
    case Stage::Stay:
        h.OnCollisionStay(collision);
        break;
    case Stage::Exit:
        h.OnCollisionExit(collision);
        break;
    }
}

// Tells both sides of a contact, a's side first. For Exit the points are those of the last step in
// which the pair touched.
void World::Deliver(const Contact& c, Stage stage) {
    for (int side = 0; side < 2; ++side) {
        Collider* self = (side == 0 ? c.a : c.b).Get();
        Collider* other = (side == 0 ? c.b : c.a).Get();
        // Checked again for the second side, because handlers of the first may have destroyed
        // either collider.
        if (self == nullptr || other == nullptr) {
            return;
        }
        if (c.trigger) {
            ForEachHandler(*self, [&](ContactHandler& h) { Call(h, stage, *other); });
            continue;
        }
        Collision collision{other, c.points};
        // The points are stored as a sees them, so b's copy needs its normals reversed to point
        // from a towards b.
        if (side == 1) {
            for (ContactPoint& p : collision.contacts) {
                p.normal = -p.normal;
            }
        }
        ForEachHandler(*self, [&](ContactHandler& h) { Call(h, stage, collision); });
    }
}

// Finds the pairs touching now, compares them with those of the last step and delivers the
// difference. A pair that touches in steps 1 to 3 gets Enter in 1, Stay in 2 and 3, and Exit in 4.
void World::Step() {
    Sync();
    world.performDiscreteCollisionDetection();
    std::map<PairKey, Contact> now;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        auto* a = static_cast<Collider*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<Collider*>(m->getBody1()->getUserPointer());
        std::vector<ContactPoint> points;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet also keeps points that are close but still apart, with a positive distance; a
            // pair with only such points doesn't count as touching.
            if (pt.getDistance() <= 0) {
                points.push_back(
                    {FromBt(pt.getPositionWorldOnA()), FromBt(pt.m_normalWorldOnB), pt.getDistance()});
            }
        }
        const std::optional<bool> trigger = points.empty() ? std::nullopt : Qualifies(*a, *b);
        if (!trigger) {
            continue;
        }
        // Bullet may give a pair in either order. Putting the lower id first gives the pair the
        // same key in each step, and the normals turn with the swap.
        if (a->GetInstanceID() > b->GetInstanceID()) {
            std::swap(a, b);
            for (ContactPoint& p : points) {
                p.normal = -p.normal;
            }
        }
        // Bullet's normal points from b towards a, as a's side sees it.
        now[{a->GetInstanceID(), b->GetInstanceID()}] = {a, b, *trigger, std::move(points)};
    }
    // The calls are gathered before the first is made, with all exits ahead of enters and stays.
    // Each holds its own copy of the contact, so handlers that add or remove colliders don't
    // disturb the list.
    std::vector<std::pair<Contact, Stage>> calls;
    for (auto& [key, c] : contacts) {
        auto it = now.find(key);
        // The kind is compared as well as the colliders: switching isTrigger during a contact ends
        // it with Exit of the old kind and starts it with Enter of the new one.
        const bool same = it != now.end() && it->second.a == c.a.Get() && it->second.b == c.b.Get() &&
                          it->second.trigger == c.trigger;
        if (!same && c.a && c.b) {
            calls.emplace_back(c, Stage::Exit);
        }
    }
    for (auto& [key, c] : now) {
        auto it = contacts.find(key);
        const bool known = it != contacts.end() && it->second.a.Get() == c.a.Get() &&
                           it->second.b.Get() == c.b.Get() && it->second.trigger == c.trigger;
        calls.emplace_back(c, known ? Stage::Stay : Stage::Enter);
    }
    // Replaced before any handler runs, so the remembered state already matches this step while
    // the calls go out.
    contacts = std::move(now);
    for (auto& [c, stage] : calls) {
        Deliver(c, stage);
    }
}

bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// The query filter: the collider's layer in the mask, and triggers only when asked.
struct Filter {
    int layerMask;
    bool triggers;
    const Collider* Accept(const btCollisionObject* o) const {
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        if (c == nullptr || (!triggers && c->isTrigger)) {
            return nullptr;
        }
        const int layer = c->GetGameObject().Layer();
        // The range test comes first because shifting by a negative amount or by 32 or more is
        // undefined. A mask of 5 accepts layers 0 and 2.
        return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0 ? c : nullptr;
    }
};

// Nearest hit per collider along a ray or a sweep.
struct HitSet {
    std::map<const Collider*, std::pair<RaycastHit, int>> hits;
    // Bullet can report one collider several times, for example once per triangle of a mesh, and
    // only the nearest hit is kept. A zero normal stays zero instead of being divided by its
    // length.
    void Add(const Collider* c, int order, Vector3 point, Vector3 normal, float distance) {
        auto it = hits.find(c);
        if (it == hits.end() || distance < it->second.first.distance) {
            const float length = normal.Magnitude();
            hits[c] = {{point, length > 0 ? normal / length : normal, distance, const_cast<Collider*>(c)},
                       order};
        }
    }
    std::vector<RaycastHit> Sorted() const {
        std::vector<std::pair<RaycastHit, int>> all;
        for (const auto& [c, h] : hits) {
            all.push_back(h);
        }
        // Equal distances fall back on creation order, because the map is sorted by address, which
        // can differ between runs.
        std::ranges::sort(all, [](const auto& x, const auto& y) {
            return x.first.distance != y.first.distance ? x.first.distance < y.first.distance
                                                        : x.second < y.second;
        });
        std::vector<RaycastHit> out;
        for (auto& [hit, order] : all) {
            out.push_back(hit);
        }
        return out;
    }
};

int OrderOf(const Collider* c) {
    return TheWorld().OrderOf(c);
}

// Collects the hits of a ray. `direction` must have unit length and `length` be the distance
// travelled, as Bullet reports hits only as a fraction of the way.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(Filter f, Vector3 origin, Vector3 direction, float length, bool all)
        : filter(f), origin(origin), direction(direction), length(length), all(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Collider* c = filter.Accept(r.m_collisionObject);
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // At length 10 a fraction of 0.25 is a hit at distance 2.5.
        const float distance = r.m_hitFraction * length;
        hits.Add(c, OrderOf(c), origin + direction * distance, FromBt(normal), distance);
        if (!all) {
            m_closestHitFraction = r.m_hitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        // Bullet takes the returned value as its new limit. For a single hit the limit shrinks to
        // this one, so farther candidates drop out; for all hits it stays unchanged and farther
        // ones are still reported.
        return all ? m_closestHitFraction : r.m_hitFraction;
    }
    Filter filter;
    Vector3 origin, direction;
    float length;
    bool all;
    HitSet hits;
};

// The counterpart of RayCallback for a moving shape. The distance is how far the shape travels,
// not how far the hit point lies: a sphere of radius 1 moving from x = 0 to a wall at x = 5 hits
// at about 4.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(Filter f, float length, bool all) : filter(f), length(length), all(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const Collider* c = filter.Accept(r.m_hitCollisionObject);
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.Add(c, OrderOf(c), FromBt(r.m_hitPointLocal), FromBt(normal), r.m_hitFraction * length);
        if (!all) {
            m_closestHitFraction = r.m_hitFraction;
        }
        return all ? m_closestHitFraction : r.m_hitFraction;
    }
    Filter filter;
    float length;
    bool all;
    HitSet hits;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    explicit OverlapCallback(Filter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet may pass the two objects in either order, so the probe is recognised by its null
        // user pointer and the touching point is taken from the other object's side.
        const bool probeFirst = w0->getCollisionObject()->getUserPointer() == nullptr;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        if (const Collider* c = filter.Accept(other)) {
            auto it = found.find(c);
            const Vector3 point = FromBt(probeFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
            // The smallest distance is the deepest overlap, and its point stands for the collider.
            if (it == found.end() || cp.getDistance() < it->second.second) {
                found[c] = {point, cp.getDistance()};
            }
        }
        return 0;
    }
    Filter filter;
    std::map<const Collider*, std::pair<Vector3, float>> found;
};

// Colliders overlapping the probe shape at the placement, with a point where each touches it.
std::map<const Collider*, std::pair<Vector3, float>> OverlapProbe(btCollisionShape& shape,
                                                                  const btTransform& at, Filter filter) {
    World& w = TheWorld();
    w.Sync();
    // The probe is never added to the world; it exists only for this test and takes part in no
    // contacts of the step.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at);
    OverlapCallback cb(filter);
    w.world.contactTest(&probe, cb);
    return std::move(cb.found);
}

std::vector<Collider*> OrderedColliders(const std::map<const Collider*, std::pair<Vector3, float>>& found) {
    std::vector<Collider*> out;
    for (const auto& [c, p] : found) {
        out.push_back(const_cast<Collider*>(c));
    }
    // The map is ordered by address, so the list is sorted by creation order to give repeatable
    // results.
    std::ranges::sort(out, [](const Collider* a, const Collider* b) { return OrderOf(a) < OrderOf(b); });
    return out;
}

btTransform Placement(Vector3 position, const btQuaternion& rotation) {
    return btTransform(rotation, ToBt(position));
}

// The rotation taking +Y onto the unit vector `axis`.
btQuaternion FromUp(Vector3 axis) {
    const btVector3 up(0, 1, 0);
    const btVector3 to = ToBt(axis);
    const btScalar d = up.dot(to);
    // For a vector opposite to +Y the shortest arc has no single axis, so a half turn about x is
    // used: it takes (0, 1, 0) to (0, -1, 0).
    if (d < -0.999999f) {
        return btQuaternion(btVector3(1, 0, 0), SIMD_PI);
    }
    return shortestArcQuat(up, to);
}

// A capsule with end centres p1 and p2, placed at their midpoint.
std::pair<std::unique_ptr<btConvexShape>, btTransform> CapsuleBetween(Vector3 p1, Vector3 p2, float radius) {
    const Vector3 axis = p2 - p1;
    const float length = axis.Magnitude();
    // Coinciding centres give no direction to normalise; the capsule is then a sphere and needs no
    // rotation.
    const btQuaternion rotation = length > 0 ? FromUp(axis / length) : btQuaternion::getIdentity();
    // MakeCapsule expects the height with caps and takes them off again. Centres (0, 0, 0) and (0,
    // 3, 0) with radius 0.5 give height 4, a cylinder of 3 and a placement at (0, 1.5, 0).
    return {MakeCapsule(1, radius, length + 2 * radius), Placement((p1 + p2) * 0.5f, rotation)};
}

// Moves a convex shape in a straight line without turning it and returns its hits sorted by
// distance. Unusable input gives an empty list.
std::vector<RaycastHit> Sweep(btConvexShape& shape, const btTransform& start, Vector3 direction,
                              float maxDistance, Filter filter, bool all) {
    const float length = direction.Magnitude();
    // Written as a negated comparison so that a NaN length is refused too. An infinite maxDistance
    // is allowed and is cut down by Reach.
    if (!(length > 0) || !direction.IsFinite() || !FromBt(start.getOrigin()).IsFinite() ||
        std::isnan(maxDistance) || maxDistance < 0) {
        return {};
    }
    const Vector3 dir = direction / length;
    World& w = TheWorld();
    w.Sync();
    // Bullet's margin for a sphere is its radius, so the limit allows for the shape's own size.
    // The min below keeps the travel within maxDistance.
    const float reach = w.Reach(FromBt(start.getOrigin()), maxDistance) + shape.getMargin();
    const float travel = std::min(maxDistance, reach);
    SweepCallback cb(filter, travel, all);
    btTransform end = start;
    end.setOrigin(start.getOrigin() + ToBt(dir * travel));
    if (travel > 0) {
        w.world.convexSweepTest(&shape, start, end, cb);
    }
    // Colliders already overlapped at the start are treated differently by the two modes. With
    // `all` they are listed at distance 0 with a normal against the motion, replacing any sweep
    // hit; otherwise they are left out of the result.
    if (all) {
        for (const auto& [c, touch] : OverlapProbe(shape, start, filter)) {
            cb.hits.hits[c] = {{touch.first, -dir, 0, const_cast<Collider*>(c)}, OrderOf(c)};
        }
    } else {
        for (const auto& [c, touch] : OverlapProbe(shape, start, filter)) {
            cb.hits.hits.erase(c);
        }
    }
    return cb.hits.Sorted();
}

std::vector<RaycastHit> Cast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q,
                             bool all) {
    const float length = ray.direction.Magnitude();
    if (!(length > 0) || !ray.origin.IsFinite() || !ray.direction.IsFinite() || std::isnan(maxDistance) ||
        maxDistance < 0) {
        return {};
    }
    // Normalised so that distances are in world units however long the caller's direction is.
    const Vector3 dir = ray.direction / length;
    World& w = TheWorld();
    w.Sync();
    const float travel = w.Reach(ray.origin, maxDistance);
    RayCallback cb({layerMask, HitsTriggers(q)}, ray.origin, dir, travel, all);
    w.world.rayTest(ToBt(ray.origin), ToBt(ray.origin + dir * travel), cb);
    return cb.hits.Sorted();
}

// Relies on the list being sorted, so that the front is the nearest hit.
std::optional<RaycastHit> First(const std::vector<RaycastHit>& hits) {
    return hits.empty() ? std::nullopt : std::optional<RaycastHit>(hits.front());
}

} // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerInteraction q) {
    return First(Cast(ray, maxDistance, layerMask, q, false));
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    return Cast(ray, maxDistance, layerMask, q, true);
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                              float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // A radius of 0 is accepted; negative, infinite and NaN values find nothing.
    if (!std::isfinite(radius) || radius < 0) {
        return std::nullopt;
    }
    btSphereShape sphere(radius);
    return First(Sweep(sphere, Placement(origin, btQuaternion::getIdentity()), direction, maxDistance,
                       {layerMask, HitsTriggers(q)}, false));
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction q) {
    if (!std::isfinite(radius) || radius < 0) {
        return {};
    }
    btSphereShape sphere(radius);
    return Sweep(sphere, Placement(origin, btQuaternion::getIdentity()), direction, maxDistance,
                 {layerMask, HitsTriggers(q)}, true);
}

std::optional<RaycastHit> Physics::CapsuleCast(Vector3 p1, Vector3 p2, float radius, Vector3 direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction q) {
    if (!std::isfinite(radius) || radius < 0 || !p1.IsFinite() || !p2.IsFinite()) {
        return std::nullopt;
    }
    // `capsule` owns the shape and has to outlive the sweep, which only borrows it.
    auto [capsule, at] = CapsuleBetween(p1, p2, radius);
    return First(Sweep(*capsule, at, direction, maxDistance, {layerMask, HitsTriggers(q)}, false));
}

std::vector<RaycastHit> Physics::CapsuleCastAll(Vector3 p1, Vector3 p2, float radius, Vector3 direction,
                                                float maxDistance, int layerMask, QueryTriggerInteraction q) {
    if (!std::isfinite(radius) || radius < 0 || !p1.IsFinite() || !p2.IsFinite()) {
        return {};
    }
    auto [capsule, at] = CapsuleBetween(p1, p2, radius);
    return Sweep(*capsule, at, direction, maxDistance, {layerMask, HitsTriggers(q)}, true);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    if (!std::isfinite(radius) || radius < 0 || !center.IsFinite()) {
        return {};
    }
    btSphereShape sphere(radius);
    return OrderedColliders(
        OverlapProbe(sphere, Placement(center, btQuaternion::getIdentity()), {layerMask, HitsTriggers(q)}));
}

std::vector<Collider*> Physics::OverlapCapsule(Vector3 p1, Vector3 p2, float radius, int layerMask,
                                               QueryTriggerInteraction q) {
    if (!std::isfinite(radius) || radius < 0 || !p1.IsFinite() || !p2.IsFinite()) {
        return {};
    }
    auto [capsule, at] = CapsuleBetween(p1, p2, radius);
    return OrderedColliders(OverlapProbe(*capsule, at, {layerMask, HitsTriggers(q)}));
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int layerMask, QueryTriggerInteraction q) {
    if (!center.IsFinite() || !halfExtents.IsFinite() || !Finite(orientation)) {
        return {};
    }
    btBoxShape box(ToBt(Abs(halfExtents)));
    // Bullet expects a unit quaternion for a rotation, so callers may pass one that has drifted
    // from unit length.
    const Quaternion r = orientation.Normalized();
    return OrderedColliders(
        OverlapProbe(box, Placement(center, btQuaternion(r.x, r.y, r.z, r.w)), {layerMask, HitsTriggers(q)}));
}

// Queries and the step sync by themselves; calling this only does the work earlier.
void Physics::SyncTransforms() {
    TheWorld().Sync();
}

void Physics::Simulate() {
    TheWorld().Step();
}

// Counts registered colliders, including those that have no usable shape and so aren't in the
// Bullet world.
int Physics::ColliderCount() {
    return static_cast<int>(TheWorld().bodies.size());
}

void Physics::Add(Collider& collider) {
    TheWorld().Add(collider);
    // The step is registered with the first collider, and again later if the player loop no longer
    // has it.
    if (!PlayerLoop::HasSystem(stepSystem)) {
        stepSystem = PlayerLoop::AddSystem(PlayerLoop::Phase::Physics, Simulate);
    }
}

void Physics::Remove(Collider& collider) {
    // Tested before TheWorld() is called, since that call would otherwise create a world just to
    // remove from it, or return one already destroyed.
    if (World::alive) {
        TheWorld().Remove(collider);
    }
}

void Physics::MarkShapeChanged(Collider& collider) {
    if (World::alive) {
        TheWorld().MarkShapeChanged(collider);
    }
}

} // namespace Engine
