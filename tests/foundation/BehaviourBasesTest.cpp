#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "foundation/GameRoot.h"
#include "foundation/QBehaviour.h"
#include "foundation/SingletonManagerBehaviour.h"
#include "support/FrameworkFixture.h"
#include "ui/QController.h"
#include "ui/UITypeDef.h"

#include <string>
#include <vector>

using Engine::GameObject;
using Engine::Object;
using Engine::Ref;

namespace {

struct Marker : Engine::Component {
    std::string_view TypeName() const override { return "Marker"; }
};

struct Manager : BrixFramework::SingletonManagerBehaviour<Manager> {
    std::string_view TypeName() const override { return "Manager"; }
};

GameObject& Child(GameObject& parent, const char* name) {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    return go;
}

using BehaviourBasesTest = FrameworkFixture;

} // namespace

TEST_F(BehaviourBasesTest, DestructionRaisesOwnEventThenStaticEvent) {
    GameObject& go = GameObject::Create("q");
    QBehaviour& b = go.AddComponent<QBehaviour>();
    EXPECT_FLOAT_EQ(b.TimeScale(), 1.0f);
    EXPECT_EQ(&b.CachedTransform(), &go.GetTransform());
    EXPECT_EQ(&b.CachedGameObject(), &go);
    std::vector<std::string> order;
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
    QBehaviour::ApplicationQuitEvent = [&] { ++quits; };
    // The quit notification reaches both components; the process-wide event fires once.
    Engine::PlayerLoop::Shutdown();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(QBehaviour::IsApplicationQuited());

    GameObject& go = GameObject::Create("after");
    QBehaviour& a = go.AddComponent<QBehaviour>();
    Ref<GameObject> obj(&go);
    Ref<QBehaviour> self(&a);
    a.Delete(2.5f);
    for (int i = 0; i < 100; ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    EXPECT_TRUE(obj);
    a.DeleteSelf();
    Engine::PlayerLoop::RunFrame();
    EXPECT_FALSE(self);
    EXPECT_TRUE(obj);
}

TEST_F(BehaviourBasesTest, ControlLookupsByNamePathAndType) {
    GameObject& root = GameObject::Create("Panel");
    auto& ctrl = root.AddComponent<Quern::QController>();
    root.AddComponent<Marker>();
    GameObject& a = Child(root, "A");
    GameObject& deep = Child(a, "Icon");
    GameObject& b = Child(root, "Icon");
    GameObject& same = Child(b, "Panel");
    deep.AddComponent<Marker>();
    same.AddComponent<Marker>();

    // Depth first: the grandchild under child 0 comes before child 1.
    EXPECT_EQ(ctrl.FindGameObject("Icon"), &deep);
    EXPECT_EQ(Quern::QController::DFSFindObject(&root.GetTransform(), "Panel"), &same);
    EXPECT_EQ(ctrl.FindControl<Marker>("Icon"), deep.GetComponent<Marker>());

    // By type name, the controller's own name means its own object.
    EXPECT_EQ(ctrl.GetControl("Marker", "Panel"), root.GetComponent<Marker>());
    EXPECT_EQ(ctrl.GetControl("GameObject", "A/Icon"), &deep);
    EXPECT_EQ(ctrl.GetControl("Marker", "Missing"), nullptr);
    // By type, the path lookup runs: the relative path first, then the search that compares the root.
    const auto& marker = Engine::ComponentType::Of<Marker>();
    EXPECT_EQ(ctrl.GetControlByType(marker, "Panel", nullptr, false), root.GetComponent<Marker>());
    EXPECT_EQ(ctrl.GetControlByType(marker, "Icon/Panel", nullptr, false), same.GetComponent<Marker>());
    EXPECT_EQ(ctrl.GetControl<Marker>("Icon"), nullptr) << "the direct child Icon has no marker";

    // Control-type codes.
    EXPECT_EQ(ctrl.GetControl(999, "Icon"), nullptr);
    EXPECT_EQ(ctrl.CheckControl(999, "Icon"), 0);
    Quern::UITypeDef::ControlType()[998] = &marker;
    EXPECT_EQ(ctrl.CheckControl(998, "A/Icon"), 1);
    EXPECT_EQ(ctrl.GetControl(998, "A/Icon"), deep.GetComponent<Marker>());
    Quern::UITypeDef::ControlType().erase(998);
}

TEST_F(BehaviourBasesTest, LayersIncludeInactiveDescendants) {
    GameObject& root = GameObject::Create("root");
    auto& ctrl = root.AddComponent<Quern::QController>();
    GameObject& off = Child(root, "off");
    GameObject& leaf = Child(off, "leaf");
    off.SetActive(false);
    ctrl.SetLayerName(-1);
    EXPECT_EQ(ctrl.GetLayerName(), 0);
    ctrl.SetLayerName(5);
    EXPECT_EQ(ctrl.GetLayerName(), 5);
    EXPECT_EQ(off.Layer(), 5);
    EXPECT_EQ(leaf.Layer(), 5);
    ctrl.DestroyGameObjectChildren(&root);
    EXPECT_EQ(root.GetTransform().ChildCount(), 0);
    Ref<GameObject> gone(&off);
    Engine::PlayerLoop::RunFrame();
    EXPECT_FALSE(gone);
}

TEST_F(BehaviourBasesTest, SingletonLivesOnTheGameRoot) {
    EXPECT_EQ(Manager::Instance(), nullptr) << "no game root yet";
    GameObject& rootObject = GameObject::Create("Game");
    Quern::GameRoot::Set(&rootObject.AddComponent<QBehaviour>());
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->GetGameObject(), &rootObject);
    EXPECT_EQ(Manager::Instance(), first);
    Object::DestroyImmediate(first);
    Manager* second = Manager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(rootObject.GetComponents<Manager>().size(), 1u);
}
