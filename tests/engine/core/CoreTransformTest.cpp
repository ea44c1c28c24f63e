/*
 * Checks rotations, placement through parents, and the searches over the object tree. The rotation
 * tests fix the order and direction of the angles, on which the placement tests then build. World
 * values kept by a transform are compared with ones worked out anew from the local values after
 * each kind of change above it. The last two tests build small trees and check which object or
 * component a search finds first, and what inactive objects do to the result.
 */
#include "engine/core/GameObject.h"
#include "engine/core/math/Quaternion.h"
#include "support/EngineFixture.h"

#include <cmath>

using namespace Engine;

namespace {

// Compares each axis by itself, so a failure names the one that is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = EngineFixture;

} // namespace

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // Z first: (1,0,0) -> (0,1,0); then X 90: (0,1,0) -> (0,0,1); then Y 90: (0,0,1) -> (1,0,0).
    Quaternion q = Quaternion::Euler(90, 90, 90);
    ExpectNear(q * Vector3(1, 0, 0), {1, 0, 0});
    // Positive pitch looks down: forward turns towards -Y.
    ExpectNear(Quaternion::Euler(30, 0, 0) * Vector3::Forward(), {0, -0.5f, std::sqrt(3.0f) / 2});
    // Positive yaw turns forward towards +X.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), {1, 0, 0});
}

TEST(QuaternionTest, EulerAnglesRoundTripInto0To360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},    {{45, 135, 270}, {45, 135, 270}},
        {{0, 0, 0}, {0, 0, 0}},       {{89, 10, 0}, {89, 10, 0}},
    };
    for (const auto& c : cases) {
        // Angles are read back into 0 to 360, so -10 returns as 350 and 370 as 10. The tolerance
        // is wider than the default because the angles are in degrees and go through a quaternion
        // and back.
        ExpectNear(Quaternion::Euler(c.in).EulerAngles(), c.out, 2e-2f);
    }
    // At the pole the roll folds into the yaw, but the rotation is the same.
    Quaternion pole = Quaternion::Euler(90, 30, 20);
    // Compares the rotations, not the angles, since different angles can describe the same
    // rotation here.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(pole.EulerAngles()), pole), 0.1f);
}

TEST_F(TransformTest, WorldPlacementThroughParents) {
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw of 90 to (2, 0, 0), and moved
    // by the parent's (10, 0, 0) to (12, 0, 0).
    ExpectNear(child.GetTransform().Position(), {12, 0, 0});
    ExpectNear(child.GetTransform().EulerAngles(), {0, 90, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});

    child.GetTransform().SetPosition({10, 5, 0});
    // The way back: (10, 5, 0) less the parent's position is (0, 5, 0), the yaw leaves Y alone,
    // and the scale of 2 halves it to 2.5.
    ExpectNear(child.GetTransform().LocalPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalPlacement) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    a.GetTransform().SetPosition({0, 10, 0});
    b.GetTransform().SetPosition({1, 2, 3});
    b.GetTransform().SetParent(&a.GetTransform(), true);
    ExpectNear(b.GetTransform().Position(), {1, 2, 3});
    // Keeping the world place rewrites the local one: 2 - 10 = -8 on Y.
    ExpectNear(b.GetTransform().LocalPosition(), {1, -8, 3});
    b.GetTransform().SetParent(nullptr, false);
    // With false the local values stay, so the old local position is now the world position.
    ExpectNear(b.GetTransform().Position(), {1, -8, 3});
    // A parent can never become a child of its own descendant.
    b.GetTransform().SetParent(&a.GetTransform());
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
}

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
    GameObject& top = GameObject::Create("top");
    GameObject& mid = GameObject::Create("mid");
    GameObject& leaf = GameObject::Create("leaf");
    GameObject& other = GameObject::Create("other");
    mid.GetTransform().SetParent(&top.GetTransform(), false);
    leaf.GetTransform().SetParent(&mid.GetTransform(), false);
    mid.GetTransform().SetLocalPosition({0, 1, 0});
    leaf.GetTransform().SetLocalPosition({0, 0, 2});
    other.GetTransform().SetPosition({0, 0, -5});
    // The world values from the local ones alone, to compare the kept ones with.
    auto fresh = [](const Transform& t) {
        Matrix4x4 m = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
        for (const Transform* p = t.Parent(); p != nullptr; p = p->Parent()) {
            // Each parent's matrix goes on the left, so a point passes through the leaf's own
            // placement first and the topmost parent's last.
            m = Matrix4x4::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
        }
        return m;
    };
    const Transform& t = leaf.GetTransform();
    auto expectFresh = [&](const char* step) {
        SCOPED_TRACE(step);
        ExpectNear(t.Position(), fresh(t).MultiplyPoint3x4(Vector3::Zero()));
        // Scale stretches the direction, so it is brought back to length 1 before the comparison.
        ExpectNear(t.Forward(), fresh(t).MultiplyVector(Vector3::Forward()).Normalized());
        // Out through the fresh matrix and back through the transform's own inverse: the point
        // returns only if both agree.
        ExpectNear(t.InverseTransformPoint(fresh(t).MultiplyPoint3x4({1, 2, 3})), {1, 2, 3});
    };
    expectFresh("first reads");
    top.GetTransform().SetPosition({5, 0, 0});
    expectFresh("top moved");
    // Only the middle read again before the top turns: the leaf's kept values must still go.
    leaf.GetTransform().SetLocalScale({2, 2, 2});
    (void)mid.GetTransform().Position();
    top.GetTransform().SetLocalEulerAngles({0, 90, 0});
    expectFresh("top turned");
    top.GetTransform().SetLocalScale({3, 3, 3});
    expectFresh("top scaled");
    // The leaf itself is not touched. Its world values change because its parent now hangs under
    // another object.
    mid.GetTransform().SetParent(&other.GetTransform(), false);
    expectFresh("middle moved to another parent");
    // Keeping the world place rewrites the local values of the new parent, two levels above the
    // leaf, and the fresh matrix is built from those.
    other.GetTransform().SetParent(&top.GetTransform(), true);
    expectFresh("new parent put under the top");
    mid.GetTransform().SetParent(nullptr, false);
    expectFresh("middle made a root");

    // Setting what a transform holds already changes nothing.
    const auto changes = Transform::ChangeCount();
    mid.GetTransform().SetLocalPosition(mid.GetTransform().LocalPosition());
    mid.GetTransform().SetLocalRotation(mid.GetTransform().LocalRotation());
    // The middle is a root at this point, so its world position is its local one and setting it
    // back brings no rounding that would count as a change.
    mid.GetTransform().SetPosition(mid.GetTransform().Position());
    EXPECT_EQ(Transform::ChangeCount(), changes);
    mid.GetTransform().SetLocalPosition({0, 1, 1});
    EXPECT_GT(Transform::ChangeCount(), changes);
    expectFresh("middle moved");
}

TEST_F(TransformTest, FindByPathSearchAndSiblingOrder) {
    GameObject& root = GameObject::Create("root");
    auto add = [](GameObject& parent, const char* name) -> GameObject& {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetParent(&parent.GetTransform(), false);
        return go;
    };
    // The tree is root with children a and b, a second b under a, and c under the first-level b.
    // The two objects named b tell the path search and the deep search apart.
    GameObject& a = add(root, "a");
    GameObject& b = add(root, "b");
    GameObject& deep = add(a, "b");
    GameObject& c = add(b, "c");

    EXPECT_EQ(root.GetTransform().Find("b/c"), &c.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("a/b"), &deep.GetTransform());
    // A plain name is looked for among the direct children only, and c is one level further down.
    EXPECT_EQ(root.GetTransform().Find("c"), nullptr);
    // Depth first: the grandchild under child 0 comes before child 1.
    EXPECT_EQ(root.GetTransform().FindDeep("b"), &deep.GetTransform());
    EXPECT_EQ(c.GetTransform().Path(), "root/b/c");
    // A path with a leading slash starts at a root object, so the root's own name is part of it.
    EXPECT_EQ(GameObject::Find("/root/b/c"), &c);

    b.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(&root.GetTransform().GetChild(0), &b.GetTransform());
    // Moving b to the front pushes a from index 0 to 1.
    EXPECT_EQ(a.GetTransform().GetSiblingIndex(), 1);

    c.SetActive(false);
    // The search by name passes over inactive objects.
    EXPECT_EQ(GameObject::Find("c"), nullptr);

    // Tags: active objects only, depth first; the first is what the single search gives.
    for (GameObject* go : {&root, &deep, &c}) {
        go->SetTag("Marked");
    }
    GameObject& other = GameObject::Create("other");
    other.SetTag("Marked");
    // The tagged c is left out because it was switched off above. The other root comes after
    // everything under the first.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Marked"), (std::vector<GameObject*>{&root, &deep, &other}));
    EXPECT_EQ(GameObject::FindWithTag("Marked"), &root);
    root.SetActive(false);
    // Switching off the root hides the tagged object under it as well, although that one's own
    // flag is still on.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Marked"), (std::vector<GameObject*>{&other}));
    EXPECT_EQ(GameObject::FindWithTag("Marked"), &other);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("None").empty());
}

TEST_F(TransformTest, ComponentLookupsHonourInactiveAndDerivedTypes) {
    struct Base : Component {
        std::string_view TypeName() const override { return "Base"; }
    };
    struct Derived : Base {
        std::string_view TypeName() const override { return "Derived"; }
    };
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child");
    child.GetTransform().SetParent(&root.GetTransform());
    Derived& d = child.AddComponent<Derived>();
    EXPECT_EQ(root.GetComponentInChildren<Base>(), &d);
    // The search upwards begins at the object itself, which is where the component sits.
    EXPECT_EQ(child.GetComponentInParent<Base>(), &d);
    EXPECT_EQ(child.GetComponentByName("Derived"), &d);
    // A search by name compares the component's own TypeName, so a base type's name finds nothing,
    // while the typed searches above accept derived types.
    EXPECT_EQ(child.GetComponentByName("Base"), nullptr);
    child.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Base>(), nullptr);
    // Inactive objects are searched only when asked for with true.
    EXPECT_EQ(root.GetComponentInChildren<Base>(true), &d);
    EXPECT_EQ(root.GetComponentsInChildren<Base>(true).size(), 1u);
    Derived& added = root.GetOrAddComponent<Derived>();
    EXPECT_EQ(&added, root.GetComponent<Derived>());
    // The second call returns the component the first one added and does not add another.
    EXPECT_EQ(&root.GetOrAddComponent<Derived>(), &added);
}
