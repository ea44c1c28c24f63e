/*
 * Checks that handles stop pointing at objects once these are destroyed, whether at the end of the
 * frame, after a delay or at once. Each test keeps a Ref beside the raw reference, because only
 * the Ref may be looked at after the destruction.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {
using HandleTest = EngineFixture;
}

TEST_F(HandleTest, HandlesReadNullOnceDestroyed) {
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c");
    child.GetTransform().SetParent(&parent.GetTransform());
    Ref<GameObject> p(&parent);
    Ref<GameObject> c(&child);
    Ref<Transform> t(&child.GetTransform());

    Object::Destroy(&parent);
    EXPECT_TRUE(p) << "still there until the end of the frame";
    PlayerLoop::RunFrame();
    // Destroying the parent takes its child and the child's transform along, so all three handles
    // read null.
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);
    EXPECT_FALSE(t);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(GameObject::Find("c"), nullptr);
}

TEST_F(HandleTest, DelayedDestructionOnScaledTime) {
    Ref<GameObject> go(&GameObject::Create("x"));
    Object::Destroy(go.Get(), 0.5f);
    int frames = 0;
    // The limit of 100 frames ends the loop even if the object is never destroyed.
    while (go && frames < 100) {
        PlayerLoop::RunFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 15); // 0.5 s at 1/30 s a frame
    EXPECT_NEAR(Time::TimeSinceStart(), 0.5f, 1e-4f);
}

TEST_F(HandleTest, DestroyingTwiceAndDestroyedArgumentsAreHarmless) {
    GameObject& go = GameObject::Create("x");
    Ref<GameObject> ref(&go);
    Object::DestroyImmediate(&go);
    Object::DestroyImmediate(ref.Get());
    Object::Destroy(ref.Get());
    PlayerLoop::RunFrame();
    EXPECT_FALSE(ref);
}
