/*
 * Tests the life cycle of the component base classes: the order of destruction events, how
 * deletion behaves once the application has quit, and a singleton that places itself on the game
 * root. Deletion is deferred, so the tests run frames between asking for it and checking the
 * outcome. Quit state and the events live in statics, so their effects reach components created
 * later.
 */
#include "engine/core/GameObject.h"
#include "foundation/GameRoot.h"
#include "foundation/QBehaviour.h"
#include "foundation/SingletonManagerBehaviour.h"
#include "support/FrameworkFixture.h"

#include <string>
#include <vector>

using Engine::GameObject;
using Engine::Object;
using Engine::Ref;

namespace {

// The type passes itself to its base, which lets the base keep and create an instance of exactly
// this type.
struct Manager : BrixFramework::SingletonManagerBehaviour<Manager> {
    std::string_view TypeName() const override { return "Manager"; }
};

using BehaviourBasesTest = FrameworkFixture;

} // namespace

TEST_F(BehaviourBasesTest, DestructionRaisesOwnEventThenStaticEvent) {
    GameObject& go = GameObject::Create("q");
    QBehaviour& b = go.AddComponent<QBehaviour>();
    EXPECT_FLOAT_EQ(b.TimeScale(), 1.0f);
    EXPECT_EQ(&b.CachedTransform(), &go.GetTransform());
    EXPECT_EQ(&b.CachedGameObject(), &go);
    std::vector<std::string> order;
    // Records whether the flag was already set when the handler ran: listeners get an object that
    // is marked as destroyed but can still be read.
    b.DestroyEvent.Add([&](QBehaviour& x) { order.push_back(x.IsDestroyed ? "own(destroyed)" : "own"); });
    QBehaviour::StaticDestroyEvent.Add([&](QBehaviour&) { order.push_back("static"); });
    b.Delete();
    EXPECT_TRUE(order.empty()) << "Delete(0) waits for the end of the frame";
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"own(destroyed)", "static"}));
}

TEST_F(BehaviourBasesTest, QuitStopsDeleteButNotDeleteSelfAndFiresOnce) {
    GameObject& first = GameObject::Create("q");
    first.AddComponent<QBehaviour>();
    first.AddComponent<QBehaviour>();
    int quits = 0;
    // Assigned rather than added, so this event holds a single function, unlike the destroy events
    // above.
    QBehaviour::ApplicationQuitEvent = [&] { ++quits; };
    // The quit notification reaches both components; the process-wide event fires once.
    Engine::PlayerLoop::Shutdown();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(QBehaviour::IsApplicationQuited());

    GameObject& go = GameObject::Create("after");
    QBehaviour& a = go.AddComponent<QBehaviour>();
    Ref<GameObject> obj(&go);
    // Separate references to the object and the component show which of the two each kind of
    // deletion removes.
    Ref<QBehaviour> self(&a);
    // Called after the quit, so it must be ignored. The frames that follow give a delayed deletion
    // the chance to happen before the object is checked.
    a.Delete(2.5f);
    for (int i = 0; i < 100; ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    EXPECT_TRUE(obj);
    // Works in spite of the quit and removes just the component, so the object reference stays
    // valid.
    a.DeleteSelf();
    Engine::PlayerLoop::RunFrame();
    EXPECT_FALSE(self);
    EXPECT_TRUE(obj);
}

TEST_F(BehaviourBasesTest, SingletonLivesOnTheGameRoot) {
    EXPECT_EQ(Manager::Instance(), nullptr) << "no game root yet";
    GameObject& rootObject = GameObject::Create("Game");
    // The singleton has no home until this call; from then on the first request creates the
    // component there.
    Quern::GameRoot::Set(&rootObject.AddComponent<QBehaviour>());
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->GetGameObject(), &rootObject);
    EXPECT_EQ(Manager::Instance(), first);
    // Destroys the component but leaves the root, so the next request has to notice the dead
    // instance and add a new one.
    Object::DestroyImmediate(first);
    Manager* second = Manager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Exactly one is left, so repeated requests didn't add duplicates.
    EXPECT_EQ(rootObject.GetComponents<Manager>().size(), 1u);
}
