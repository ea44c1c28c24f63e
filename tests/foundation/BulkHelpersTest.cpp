/*
 * Exercises bulk helpers that walk a GameObject hierarchy, plus small helpers that query a body or
 * legacy animation and set its speed. The first test is table-driven: for each case it builds a
 * fresh Tree, applies one helper to Root, then checks Root and its descendants for the change and
 * Outer for its absence. The other two tests build their own objects and read back flags or clip
 * states. Expected numbers depend on the values set in the Tree constructor and on component
 * defaults, so a change to either has to be carried into the checks.
 */
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AnimationClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "foundation/QTool.h"
#include "foundation/QuernExtensions.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Engine::GameObject;
using Quern::QTool;
using Quern::QuernExtensions;

// Outer > Root > Inactive (inactive) > Leaf, with particle systems and colliders spread over them.
struct Tree {
    // These are references to objects made by GameObject::Create. Tree has no destructor that
    // removes them, so the objects of one case are still there when the next case builds its own.
    GameObject& outer = GameObject::Create("Outer");
    GameObject& root = GameObject::Create("Root");
    GameObject& inactive = GameObject::Create("Inactive");
    GameObject& leaf = GameObject::Create("Leaf");

    // Member initialisers run before this body, so the four objects and the shared material exist
    // by now. Root gets values that differ from the defaults, while Outer and Leaf keep the
    // defaults; the checks can then tell scaling of set values from scaling of default ones.
    Tree() {
        root.GetTransform().SetParent(&outer.GetTransform());
        inactive.GetTransform().SetParent(&root.GetTransform());
        leaf.GetTransform().SetParent(&inactive.GetTransform());
        // Only this object is switched off. Leaf is inactive merely through its parent, so a
        // helper that skips inactive objects would miss both of them.
        inactive.SetActive(false);
        auto& ps = root.AddComponent<Engine::ParticleSystem>();
        ps.main.startSizeMultiplier = 2;
        ps.main.startSpeedMultiplier = 4;
        ps.main.gravityModifier = 0.5f;
        outer.AddComponent<Engine::ParticleSystem>();
        leaf.AddComponent<Engine::ParticleSystem>();
        root.AddComponent<Engine::BoxCollider>().SetCenter({1, 2, 3});
        outer.AddComponent<Engine::BoxCollider>().SetCenter({1, 2, 3});
        inactive.AddComponent<Engine::SphereCollider>().SetCenter({4, 5, 6});
        leaf.AddComponent<Engine::CapsuleCollider>().SetCenter({7, 8, 9});
    }
    // Tree owns the material and the renderers are handed a raw pointer to it, so it has to live
    // until the case has been checked.
    std::shared_ptr<Engine::Material> shared = std::make_shared<Engine::Material>(nullptr);
    // Dereferences the component without a test, so it may be called for Outer, Root and Leaf but
    // not for Inactive, which has no particle system.
    Engine::ParticleSystem::MainModule& Main(GameObject& go) {
        return go.GetComponent<Engine::ParticleSystem>()->main;
    }
};

class BulkHelpersTest : public EngineFixture {};

TEST_F(BulkHelpersTest, BulkChangesReachInactiveDescendantsAndNothingAbove) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> apply;
        std::function<void(Tree&)> check;
    };
    const Case cases[] = {
        {"ScaleParticleSystem", [](Tree& t) { QTool::ScaleParticleSystem(t.root, 1.5f); },
         [](Tree& t) {
             // Size, speed and gravity are multiplied by the factor: 2 * 1.5 = 3, 4 * 1.5 = 6 and
             // 0.5 * 1.5 = 0.75. Lifetime and duration must keep their default of 5.
             EXPECT_FLOAT_EQ(t.Main(t.root).startSizeMultiplier, 3);
             EXPECT_FLOAT_EQ(t.Main(t.root).startSpeedMultiplier, 6);
             EXPECT_FLOAT_EQ(t.Main(t.root).gravityModifier, 0.75f);
             EXPECT_FLOAT_EQ(t.Main(t.root).startLifetimeMultiplier, 5);
             EXPECT_FLOAT_EQ(t.Main(t.root).duration, 5);
             EXPECT_EQ(t.Main(t.root).scalingMode, Engine::ParticleSystemScalingMode::Local);
             // Leaf starts from the defaults, size 1 and speed 5, which gives 1.5 and 7.5.
             EXPECT_FLOAT_EQ(t.Main(t.leaf).startSizeMultiplier, 1.5f);
             EXPECT_FLOAT_EQ(t.Main(t.leaf).startSpeedMultiplier, 7.5f);
             EXPECT_FLOAT_EQ(t.Main(t.outer).startSizeMultiplier, 1);
         }},
        {"AdjustCollidersCenterZ", [](Tree& t) { QTool::AdjustCollidersCenterZ(t.root, -2); },
         [](Tree& t) {
             // The argument replaces z and is not added to it: 3, 6 and 9 all become -2, while x
             // and y stay. One collider of each kind is checked.
             EXPECT_EQ(t.root.GetComponent<Engine::BoxCollider>()->Center(), (Engine::Vector3{1, 2, -2}));
             EXPECT_EQ(t.inactive.GetComponent<Engine::SphereCollider>()->Center(),
                       (Engine::Vector3{4, 5, -2}));
             EXPECT_EQ(t.leaf.GetComponent<Engine::CapsuleCollider>()->Center(), (Engine::Vector3{7, 8, -2}));
             EXPECT_EQ(t.outer.GetComponent<Engine::BoxCollider>()->Center(), (Engine::Vector3{1, 2, 3}));
             // The physics world follows: the moved box is met first.
             const auto hit = Engine::Physics::Raycast({{1, 2, -10}, {0, 0, 1}});
             // The ray starts at z = -10 and the box centred at z = -2 has its near face at -2.5,
             // hence the distance 7.5. Boxes left at z = 3, including those of the previous case's
             // tree, lie farther along the same ray.
             ASSERT_TRUE(hit);
             EXPECT_EQ(hit->collider, t.root.GetComponent<Engine::BoxCollider>());
             EXPECT_NEAR(hit->distance, 7.5f, 1e-4f);
         }},
        {"SetParticleSystemRenderQueue",
         [](Tree& t) {
             // Three renderers share one material, so writing the queue straight into it would
             // also show on Outer. The checks below require that Root and Leaf end up with
             // materials of their own.
             for (GameObject* go : {&t.outer, &t.root, &t.leaf}) {
                 go->AddComponent<Engine::ParticleSystemRenderer>().SetSharedMaterial(t.shared.get());
             }
             QTool::SetParticleSystemRenderQueue(t.root.GetTransform(), 3100);
         },
         [](Tree& t) {
             for (GameObject* go : {&t.root, &t.leaf}) {
                 EXPECT_EQ(
                     go->GetComponent<Engine::ParticleSystemRenderer>()->SharedMaterial()->RenderQueue(),
                     3100)
                     << go->Name();
             }
             // -1 is what a material reports while no queue has been set on it.
             EXPECT_EQ(
                 t.outer.GetComponent<Engine::ParticleSystemRenderer>()->SharedMaterial()->RenderQueue(), -1);
             EXPECT_EQ(t.shared->RenderQueue(), -1) << "the shared material is left as it is";
         }},
        {"SetStaticRecursively", [](Tree& t) { QTool::SetStaticRecursively(t.root); },
         [](Tree& t) {
             EXPECT_TRUE(t.root.isStatic);
             EXPECT_TRUE(t.inactive.isStatic);
             EXPECT_TRUE(t.leaf.isStatic);
             EXPECT_FALSE(t.outer.isStatic);
         }},
    };
    // The trace names the failing case, since the checks themselves sit in lambdas shared by no
    // other case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        c.apply(tree);
        c.check(tree);
    }
}

TEST_F(BulkHelpersTest, BodyAndLegacyAnimationTests) {
    GameObject& plain = GameObject::Create("Plain");
    GameObject& body = GameObject::Create("Body");
    body.AddComponent<Engine::Rigidbody>();
    GameObject& gone = GameObject::Create("Gone");
    // Immediate destruction matters here: the query below runs in the same frame and must already
    // see no body.
    Engine::Object::DestroyImmediate(&gone.AddComponent<Engine::Rigidbody>());
    GameObject& legacy = GameObject::Create("Legacy");
    legacy.AddComponent<Engine::Animation>();
    // An Animator is a different component from the legacy Animation, so it must not count as one.
    GameObject& animator = GameObject::Create("Animator");
    animator.AddComponent<Engine::Animator>();

    struct Case {
        GameObject* go;
        bool rigidbody;
        bool animation;
    };
    const Case cases[] = {
        {&plain, false, false}, {&body, true, false},      {&gone, false, false},
        {&legacy, false, true}, {&animator, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go->Name());
        EXPECT_EQ(QuernExtensions::HasRigidbody(*c.go), c.rigidbody);
        EXPECT_EQ(QuernExtensions::HasAnimation(*c.go), c.animation);
    }
}

// SetSpeed takes the name of the default clip and changes the state of that name. Both states
// start at speed 1, which makes any unwanted change visible.
TEST_F(BulkHelpersTest, SetSpeedChangesOnlyTheDefaultClipState) {
    auto run = std::make_shared<Engine::AnimationClip>();
    run->SetName("Run");
    auto idle = std::make_shared<Engine::AnimationClip>();
    idle->SetName("Idle");
    auto& anim = GameObject::Create("Model").AddComponent<Engine::Animation>();
    anim.AddClip(*run, "Run");
    anim.AddClip(*idle, "Idle");

    // No default clip, then a default clip with no state of its name: nothing changes.
    QuernExtensions::SetSpeed(anim, 3);
    auto stray = std::make_shared<Engine::AnimationClip>();
    stray->SetName("Stray");
    // The clip field is a raw pointer, so the shared pointers in this test have to outlive its
    // use. Stray was never added, so there is no state for it.
    anim.clip = stray.get();
    QuernExtensions::SetSpeed(anim, 3);
    EXPECT_FLOAT_EQ(anim.GetState("Run")->speed, 1);
    EXPECT_FLOAT_EQ(anim.GetState("Idle")->speed, 1);

    // Run is both the clip's own name and the name it was added under, so the lookup now succeeds
    // and Idle must stay at 1.
    anim.clip = run.get();
    QuernExtensions::SetSpeed(anim, 2.5f);
    EXPECT_FLOAT_EQ(anim.GetState("Run")->speed, 2.5f);
    EXPECT_FLOAT_EQ(anim.GetState("Idle")->speed, 1);
}

} // namespace
