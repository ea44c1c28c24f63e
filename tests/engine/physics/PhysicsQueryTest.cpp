/*
 * Builds small scenes of colliders and checks what ray casts, sweeps and overlap queries report
 * about them. Each test creates its objects through Make, then queries at once, without stepping a
 * frame, and tells the hits apart by object name. Expected points and distances follow from the
 * shapes' sizes and positions, so moving or resizing a collider means working out the numbers
 * again. Further tests cover the filters, such as layer masks, trigger rules and enabled state,
 * and invalid input.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <limits>

namespace {

using Engine::GameObject;
using Engine::Physics;
using Engine::Ray;
using Engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class PhysicsQueryTest : public EngineFixture {
protected:
    // The position is set before the collider is added, and the component is returned by reference
    // so the caller can go on to shape it. The name given here is what the tests later read
    // through collider->Name().
    template <class C> C& Make(std::string_view name, Vector3 position) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(position);
        return go.AddComponent<C>();
    }
};

TEST_F(PhysicsQueryTest, RaysMeetEachShapeAtItsSurface) {
    Make<Engine::BoxCollider>("box", {0, 0, 0}).SetSize({2, 2, 2});
    auto& sphere = Make<Engine::SphereCollider>("sphere", {10, 0, 0});
    sphere.SetRadius(1);
    auto& capsule = Make<Engine::CapsuleCollider>("capsule", {-10, 0, 0});
    // The height includes the round caps: a ray from y 10 stops at y 2, half of 4, after 8 units.
    // The radius keeps its default, which the side hit at z 0.5 shows to be 0.5.
    capsule.SetHeight(4);
    auto& tall = Make<Engine::BoxCollider>("scaled", {0, 0, 10});
    // The scale applies to the centre offset as well as the size. The centre moves up 0.5 * 3 =
    // 1.5 and the half height is also 1.5, so the top lies at y 3, which is 7 below the ray's
    // start.
    tall.GetTransform().SetLocalScale({1, 3, 1});
    tall.SetCenter({0, 0.5f, 0});
    auto& turned = Make<Engine::BoxCollider>("turned", {0, 0, 20});
    turned.SetSize({4, 1, 1});
    // A quarter turn about z stands the 4 unit side upright, so the top is at y 2 and not at 0.5.
    turned.GetTransform().SetEulerAngles({0, 0, 90});
    auto& mesh = Make<Engine::MeshCollider>("mesh", {0, 0.5f, 30});
    // Two triangles form a flat square and share the diagonal from corner 0 to corner 2. The mesh
    // rays pass through its middle, exactly on that shared edge, and must still hit. They come
    // from above and below, so both faces count and the normal turns towards the ray.
    mesh.SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}}, {0, 1, 2, 0, 2, 3});

    struct Case {
        Ray ray;
        const char* name;
        Vector3 point;
        Vector3 normal;
        float distance;
    };
    // The second ray starts at the centre of the capsule and is expected to hit the box, because a
    // ray does not report a collider it starts inside.
    const Case cases[] = {
        {{{0, 10, 0}, {0, -1, 0}}, "box", {0, 1, 0}, {0, 1, 0}, 9},
        {{{-10, 0, 0}, {1, 0, 0}}, "box", {-1, 0, 0}, {-1, 0, 0}, 9},
        {{{10, 0, -10}, {0, 0, 1}}, "sphere", {10, 0, -1}, {0, 0, -1}, 9},
        {{{-10, 10, 0}, {0, -1, 0}}, "capsule", {-10, 2, 0}, {0, 1, 0}, 8},
        {{{-10, 0, 5}, {0, 0, -1}}, "capsule", {-10, 0, 0.5f}, {0, 0, 1}, 4.5f},
        {{{0, 10, 10}, {0, -1, 0}}, "scaled", {0, 3, 10}, {0, 1, 0}, 7},
        {{{0, 10, 20}, {0, -1, 0}}, "turned", {0, 2, 20}, {0, 1, 0}, 8},
        {{{0, 10, 30}, {0, -1, 0}}, "mesh", {0, 0.5f, 30}, {0, 1, 0}, 9.5f},
        {{{0, -10, 30}, {0, 1, 0}}, "mesh", {0, 0.5f, 30}, {0, -1, 0}, 10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = Physics::Raycast(c.ray);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->Name(), c.name);
        EXPECT_EQ(hit->GetTransform(), &hit->collider->GetTransform());
        ExpectNear(hit->point, c.point);
        ExpectNear(hit->normal, c.normal);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    }
}

TEST_F(PhysicsQueryTest, MasksDistancesTriggersAndStateSelectWhatIsHit) {
    auto& near = Make<Engine::BoxCollider>("near", {0, 0, 5});
    auto& middle = Make<Engine::BoxCollider>("middle", {0, 0, 10});
    Make<Engine::BoxCollider>("far", {0, 0, 15});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};

    // Joins the names in result order, so the comparisons check nearest-first sorting as well as
    // membership.
    auto names = [&](const std::vector<Engine::RaycastHit>& hits) {
        std::string out;
        for (const auto& h : hits) {
            out += h.collider->Name() + " ";
        }
        return out;
    };
    EXPECT_EQ(names(Physics::RaycastAll(ray)), "near middle far ");
    // The boxes are 1 unit deep, so their front faces lie at 4.5, 9.5 and 14.5. A limit of 10
    // keeps the first two, and a limit of 4 ends short of them all.
    EXPECT_EQ(names(Physics::RaycastAll(ray, 10)), "near middle ");
    EXPECT_FALSE(Physics::Raycast(ray, 4));

    near.GetGameObject().SetLayer(8);
    // A mask holds one bit per layer: 1 << 8 selects layer 8 alone and its complement selects
    // every other layer.
    EXPECT_EQ(Physics::Raycast(ray, 100, ~(1 << 8))->collider->Name(), "middle");
    EXPECT_EQ(Physics::Raycast(ray, 100, 1 << 8)->collider->Name(), "near");
    // With no mask given, a query passes over this layer.
    near.GetGameObject().SetLayer(Physics::kIgnoreRaycastLayer);
    EXPECT_EQ(Physics::Raycast(ray)->collider->Name(), "middle");
    near.GetGameObject().SetLayer(0);

    near.isTrigger = true;
    EXPECT_EQ(Physics::Raycast(ray)->collider->Name(), "near");
    // The mask -1 has all bits set, so only the trigger argument decides here. Ignore and Collide
    // each override queriesHitTriggers, which counts when the argument is left out.
    EXPECT_EQ(Physics::Raycast(ray, 100, -1, Engine::QueryTriggerInteraction::Ignore)->collider->Name(),
              "middle");
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(Physics::Raycast(ray)->collider->Name(), "middle");
    EXPECT_EQ(Physics::Raycast(ray, 100, -1, Engine::QueryTriggerInteraction::Collide)->collider->Name(),
              "near");
    Physics::queriesHitTriggers = true;
    near.isTrigger = false;

    // Changes are seen by the next query, without a frame in between.
    near.SetEnabled(false);
    EXPECT_EQ(Physics::Raycast(ray)->collider->Name(), "middle");
    middle.GetGameObject().SetActive(false);
    EXPECT_EQ(Physics::Raycast(ray)->collider->Name(), "far");
    near.SetEnabled(true);
    near.GetTransform().SetPosition({0, 0, 2});
    // The front face is at 2 - 0.5 = 1.5. With a depth of 3 below, it moves to 2 - 1.5 = 0.5.
    EXPECT_NEAR(Physics::Raycast(ray)->distance, 1.5f, 1e-4f);
    near.SetSize({1, 1, 3});
    EXPECT_NEAR(Physics::Raycast(ray)->distance, 0.5f, 1e-4f);
    // The reference near is dead after this line. The object of middle is still inactive, which
    // leaves far as the only hit.
    Engine::Object::DestroyImmediate(&near);
    EXPECT_EQ(Physics::Raycast(ray)->collider->Name(), "far");
}

TEST_F(PhysicsQueryTest, SweepsAndOverlapsFindShapesIncludingThoseAtTheStart) {
    Make<Engine::BoxCollider>("floor", {0, 0, 0}).SetSize({10, 1, 10});
    Make<Engine::SphereCollider>("ball", {3, 2, 0});
    Make<Engine::BoxCollider>("crate", {0, 5, 0});

    auto cast = Physics::SphereCast({0, 10, 0}, 0.5f, {0, -1, 0});
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->collider->Name(), "crate");
    // The sphere's centre stops at y 6, its radius of 0.5 above the crate's top at 5.5, so it has
    // travelled 4. The reported point is the contact on the crate, not the centre.
    EXPECT_NEAR(cast->distance, 4, 1e-3f);
    ExpectNear(cast->point, {0, 5.5f, 0});
    ExpectNear(cast->normal, {0, 1, 0});

    // A capsule through everything, swept upwards: the lists hold what it overlaps where it starts.
    auto all = Physics::CapsuleCastAll({0, 3, 0}, {0, -3, 0}, 4, {0, 1, 0}, 6);
    // With radius 4 the capsule reaches from y -7 to y 7 before it moves, which takes in the
    // floor, the ball and the crate.
    ASSERT_EQ(all.size(), 3u);
    for (const auto& hit : all) {
        EXPECT_EQ(hit.distance, 0);
    }
    // The nearest cast leaves them out.
    EXPECT_FALSE(Physics::CapsuleCast({0, 3, 0}, {0, -3, 0}, 4, {0, 1, 0}, 6));
    auto swept = Physics::SphereCastAll({3, 10, 0}, 0.25f, {0, -1, 0}, 20);
    ASSERT_EQ(swept.size(), 2u);
    EXPECT_EQ(swept[0].collider->Name(), "ball");
    // The ball's top is at 2.5 and the swept radius is 0.25, so contact comes at y 2.75, after
    // 7.25 units. The crate ends at x 0.5 and is missed.
    EXPECT_NEAR(swept[0].distance, 7.25f, 1e-3f);
    EXPECT_EQ(swept[1].collider->Name(), "floor");

    auto names = [](const std::vector<Engine::Collider*>& found) {
        std::string out;
        for (auto* c : found) {
            out += c->Name() + " ";
        }
        return out;
    };
    // The sphere's centre is 0.5 above the floor's top and 1 from the ball's centre, within 0.8
    // and 0.8 + 0.5.
    EXPECT_EQ(names(Physics::OverlapSphere({3, 1, 0}, 0.8f)), "floor ball ");
    EXPECT_EQ(names(Physics::OverlapBox({0, 5, 0}, {0.1f, 0.1f, 0.1f})), "crate ");
    EXPECT_EQ(names(Physics::OverlapCapsule({3, 2, 0}, {0, 5, 0}, 0.1f)), "ball crate ");
    EXPECT_EQ(names(Physics::OverlapSphere({20, 20, 20}, 1)), "");
}

TEST_F(PhysicsQueryTest, BadInputHitsNothing) {
    Make<Engine::BoxCollider>("box", {0, 0, 0});
    auto& lost = Make<Engine::BoxCollider>("lost", {0, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    lost.GetTransform().SetPosition({nan, 0, 0});
    auto& empty = Make<Engine::MeshCollider>("empty", {0, 0, 0});
    // The indices name vertices 1 and 2, but there is only vertex 0, so this mesh has no usable
    // triangle.
    empty.SetMesh({{0, 0, 0}}, {0, 1, 2});

    EXPECT_FALSE(Physics::Raycast({{nan, 0, -5}, {0, 0, 1}}));
    EXPECT_FALSE(Physics::Raycast({{0, 0, -5}, {0, 0, 0}}));
    EXPECT_FALSE(Physics::Raycast({{0, 0, -5}, {0, 0, 1}}, nan));
    EXPECT_FALSE(Physics::Raycast({{0, 0, -5}, {0, 0, 1}}, -1));
    EXPECT_FALSE(Physics::SphereCast({0, 5, 0}, nan, {0, -1, 0}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
    // The faulty colliders stay out of the world; the good one answers.
    auto all = Physics::RaycastAll({{0, 0, -5}, {0, 0, 1}});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].collider->Name(), "box");
    // A finite position brings the collider back into queries without it being created again.
    lost.GetTransform().SetPosition({0, 0, 2});
    EXPECT_EQ(Physics::RaycastAll({{0, 0, -5}, {0, 0, 1}}).size(), 2u);
}

} // namespace
