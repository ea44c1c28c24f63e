/*
 * Builds small object trees by hand and checks how a controller finds objects and components in
 * them, by name, by path, by type and by numeric code. Names repeat on purpose, so each expected
 * pointer shows which lookup order won. A second test covers layer changes and the removal of
 * children, which takes effect in two stages.
 */
#include "ui/QController.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "support/FrameworkFixture.h"
#include "ui/UITypeDef.h"

using Engine::GameObject;
using Engine::Ref;

namespace {

struct Marker : Engine::Component {
    std::string_view TypeName() const override { return "Marker"; }
};

GameObject& Child(GameObject& parent, const char* name) {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    return go;
}

using QControllerTest = FrameworkFixture;

} // namespace

TEST_F(QControllerTest, ControlLookupsByNamePathAndType) {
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
    // The root is itself named Panel, yet the nested Panel is returned: this search leaves its
    // starting object out.
    EXPECT_EQ(Quern::QController::DFSFindObject(&root.GetTransform(), "Panel"), &same);
    EXPECT_EQ(ctrl.FindControl<Marker>("Icon"), deep.GetComponent<Marker>());

    // By type name, the controller's own name means its own object.
    EXPECT_EQ(ctrl.GetControl("Marker", "Panel"), root.GetComponent<Marker>());
    EXPECT_EQ(ctrl.GetControl("GameObject", "A/Icon"), &deep);
    EXPECT_EQ(ctrl.GetControl("Marker", "Missing"), nullptr);
    // By type, the path lookup runs: the relative path first, then the search that compares the root.
    const auto& marker = Engine::ComponentType::Of<Marker>();
    // No direct child is called Panel, so the path step fails and the search that includes the
    // root answers with the root's own marker.
    EXPECT_EQ(ctrl.GetControlByType(marker, "Panel", nullptr, false), root.GetComponent<Marker>());
    EXPECT_EQ(ctrl.GetControlByType(marker, "Icon/Panel", nullptr, false), same.GetComponent<Marker>());
    // The path step finds the direct child Icon and the lookup ends there, although deep has the
    // same name and a Marker.
    EXPECT_EQ(ctrl.GetControl<Marker>("Icon"), nullptr) << "the direct child Icon has no marker";

    // Control-type codes.
    EXPECT_EQ(ctrl.GetControl(999, "Icon"), nullptr);
    EXPECT_EQ(ctrl.CheckControl(999, "Icon"), 0);
    Quern::UITypeDef::ControlType()[998] = &marker;
    EXPECT_EQ(ctrl.CheckControl(998, "A/Icon"), 1);
    EXPECT_EQ(ctrl.GetControl(998, "A/Icon"), deep.GetComponent<Marker>());
    // The code table is shared by the whole process, so the added entry must go or later tests
    // would see it.
    Quern::UITypeDef::ControlType().erase(998);
}

TEST_F(QControllerTest, LayersIncludeInactiveDescendants) {
    GameObject& root = GameObject::Create("root");
    auto& ctrl = root.AddComponent<Quern::QController>();
    GameObject& off = Child(root, "off");
    GameObject& leaf = Child(off, "leaf");
    off.SetActive(false);
    // A negative layer is ignored, so the layer keeps its initial 0.
    ctrl.SetLayerName(-1);
    EXPECT_EQ(ctrl.GetLayerName(), 0);
    ctrl.SetLayerName(5);
    EXPECT_EQ(ctrl.GetLayerName(), 5);
    EXPECT_EQ(off.Layer(), 5);
    EXPECT_EQ(leaf.Layer(), 5);
    ctrl.DestroyGameObjectChildren(&root);
    EXPECT_EQ(root.GetTransform().ChildCount(), 0);
    // The children are detached at once but destroyed only when a frame runs, so off can still be
    // referenced here.
    Ref<GameObject> gone(&off);
    Engine::PlayerLoop::RunFrame();
    EXPECT_FALSE(gone);
}
