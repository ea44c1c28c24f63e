/*
 * Tests how the fast shadow is switched between ShadowReceiverMgr's static calls and the
 * controller on the scene object. The fixture puts two meshes under that object and packs a
 * receiver template; the controller loads the template over some frames and keeps its clone under
 * the scene. The clone becomes active, and the meshes stop receiving shadows, once the fast shadow
 * is wanted, the template is loaded and a player target is set. The tests reach that state in
 * different orders, then check stopping, restarting, failed loads, projector bounds, tagged
 * objects and destruction.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/settings/GameQualitySettings.h"
#include "render/shadow/ShadowReceiverController.h"
#include "render/shadow/ShadowReceiverMgr.h"
#include "support/ServicesFixture.h"

#include <gtest/gtest.h>

namespace {

using BrixFramework::Shadow::ShadowReceiverController;
using BrixFramework::Shadow::ShadowReceiverMgr;

// A scene holding two meshes under its controller, and a receiver template packed by our packer.
class PlayerShadowTest : public ServicesFixture {
protected:
    void WriteMoreContent(const std::filesystem::path& source) override {
        // The root is stored inactive, so a fresh clone stays hidden until the controller shows
        // it. The bounds, centre (0, 1, 0) and size (2, 4, 2), are the base values that the bounds
        // test calculates from.
        WriteText(source / "Shadows/Receiver.prefab",
                  R"({"name": "Receiver", "active": false, "children": [
                      {"name": "Projector", "components": [{"type": "LightProjector", "fields":
                          {"targetBounds": {"center": [0, 1, 0], "size": [2, 4, 2]}}}]},
                      {"name": "Mesh", "components": [{"type": "MeshShadowReceiver"}, {"type": "MeshRenderer"}]}]})");
    }
    void SetUp() override {
        ServicesFixture::SetUp();
        ShadowReceiverController::RegisterFields();
        scene = &Engine::GameObject::Create("SceneMeshes");
        ground = &Mesh("Ground", true);
        wall = &Mesh("Wall", false);
        player = &Engine::GameObject::Create("Player").GetTransform();
    }
    Engine::MeshRenderer& Mesh(const char* name, bool receives) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        go.GetTransform().SetParent(&scene->GetTransform());
        auto& r = go.AddComponent<Engine::MeshRenderer>();
        r.receiveShadows = receives;
        return r;
    }
    // Adds the controller, as a scene does.
    ShadowReceiverController& Controller(const char* path = "Shadows/Receiver.prefab") {
        // The object is inactive while the component is added, so the path is already set when the
        // controller first becomes active.
        scene->SetActive(false);
        auto& c = scene->AddComponent<ShadowReceiverController>();
        c.FastReceiverPath = path;
        scene->SetActive(true);
        return c;
    }

    Engine::GameObject* scene = nullptr;
    Engine::MeshRenderer *ground = nullptr, *wall = nullptr;
    Engine::Transform* player = nullptr;
};

TEST_F(PlayerShadowTest, StartWaitsForThePlayerAndLoadsTheTemplateOnce) {
    ShadowReceiverController& c = Controller();
    EXPECT_EQ(ShadowReceiverMgr::currController.Get(), &c);
    ShadowReceiverMgr::EnableFastShadow(true);
    // The repeated call must not start a second load; the child count at the end of this test
    // would show an extra clone.
    ShadowReceiverMgr::EnableFastShadow(true);
    EXPECT_TRUE(c.isUsingShadowReceiver);
    Frames(10);
    ASSERT_NE(c.FrRootGo(), nullptr);
    EXPECT_FALSE(c.FrRootGo()->ActiveSelf()); // no player yet
    EXPECT_TRUE(ground->receiveShadows);
    ASSERT_NE(c.ShadowProjector(), nullptr);
    // The template names no clip planes, so these values come from code and not from the packed
    // data.
    EXPECT_FLOAT_EQ(c.ShadowProjector()->nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(c.ShadowProjector()->farClipPlane, 3);
    ASSERT_NE(c.MeshReceiver(), nullptr);
    EXPECT_EQ(c.MeshReceiver()->meshTransform.Get(), &scene->GetTransform());
    EXPECT_TRUE(c.MeshReceiver()->updateOnlyWhenProjectorMoved);

    ShadowReceiverMgr::SetFastShadowTarget(player);
    EXPECT_TRUE(c.FrRootGo()->ActiveSelf());
    EXPECT_EQ(c.ShadowProjector()->target.Get(), player);
    // Both meshes are switched off while the clone is shown, whether or not they received shadows
    // before.
    EXPECT_FALSE(ground->receiveShadows);
    EXPECT_FALSE(wall->receiveShadows);

    // Stopping gives receiving back only to the renderers that had it.
    ShadowReceiverMgr::EnableFastShadow(false);
    EXPECT_FALSE(c.isUsingShadowReceiver);
    EXPECT_FALSE(c.FrRootGo()->ActiveSelf());
    EXPECT_TRUE(ground->receiveShadows);
    EXPECT_FALSE(wall->receiveShadows);
    ShadowReceiverMgr::EnableFastShadow(true);
    EXPECT_TRUE(c.FrRootGo()->ActiveSelf());
    // Ground, Wall and the clone make three. A restart that loaded again instead of reusing the
    // clone would give four.
    EXPECT_EQ(scene->GetTransform().ChildCount(), 3); // one clone only
}

TEST_F(PlayerShadowTest, QualityChangesSwitchTheFastShadow) {
    // The target is set before a controller exists, so the manager has to keep it and the
    // controller has to pick it up later.
    ShadowReceiverMgr::SetFastShadowTarget(player);
    ShadowReceiverController& c = Controller();
    GameQualitySettings::SetGameQuality(GameQualitySettings::QualityMid);
    Frames(10);
    ASSERT_NE(c.FrRootGo(), nullptr);
    EXPECT_TRUE(c.FrRootGo()->ActiveSelf());
    EXPECT_FALSE(ground->receiveShadows);
    GameQualitySettings::SetGameQuality(GameQualitySettings::QualityHigh);
    EXPECT_FALSE(c.FrRootGo()->ActiveSelf());
    EXPECT_TRUE(ground->receiveShadows);
}

TEST_F(PlayerShadowTest, BoundsFollowTheTemplatesWhateverEarlierCallsSet) {
    ShadowReceiverController& c = Controller();
    ShadowReceiverMgr::EnableFastShadow(true);
    Frames(10);
    ASSERT_NE(c.ShadowProjector(), nullptr);
    ShadowReceiverMgr::SetProjectorBound(5, 5, 5, 3);
    // Each call starts from the template's bounds: the offset (0, 1, 0) moves the centre from (0,
    // 1, 0) to (0, 2, 0), and the factor 2 turns size (2, 4, 2) into (4, 8, 4). Had the earlier
    // call with 5, 5, 5 and 3 been kept, the centre would be (5, 7, 5) and the size (12, 24, 12).
    ShadowReceiverMgr::SetProjectorBound(0, 1, 0, 2);
    EXPECT_EQ(c.ShadowProjector()->targetBounds.center, (Engine::Vector3{0, 2, 0}));
    EXPECT_EQ(c.ShadowProjector()->targetBounds.size, (Engine::Vector3{4, 8, 4}));
    ShadowReceiverMgr::ResetProjectorBound();
    EXPECT_EQ(c.ShadowProjector()->targetBounds.center, (Engine::Vector3{0, 1, 0}));
    EXPECT_EQ(c.ShadowProjector()->targetBounds.size, (Engine::Vector3{2, 4, 2}));
}

TEST_F(PlayerShadowTest, AFailedLoadStaysWantedUntilStoppedThenLoadsAgain) {
    ShadowReceiverController& c = Controller("Shadows/Missing.prefab");
    ShadowReceiverMgr::EnableFastShadow(true);
    Frames(10);
    // The wish for the fast shadow outlives the failed load, so enabling again only starts a new
    // load after a stop has cleared it.
    EXPECT_TRUE(c.isUsingShadowReceiver);
    EXPECT_EQ(c.FrRootGo(), nullptr);
    EXPECT_FALSE(c.Loading());
    ShadowReceiverMgr::EnableFastShadow(false);
    EXPECT_FALSE(c.isUsingShadowReceiver);
    ShadowReceiverMgr::EnableFastShadow(true);
    EXPECT_TRUE(c.Loading());
}

TEST_F(PlayerShadowTest, TaggedObjectsStopReceivingShadows) {
    ShadowReceiverController& c = Controller();
    Engine::GameObject& tree = Engine::GameObject::Create("Tree");
    tree.SetTag("NoDynamicShadow");
    Engine::GameObject& leaves = Engine::GameObject::Create("Leaves");
    leaves.GetTransform().SetParent(&tree.GetTransform());
    // The renderer sits on an inactive child, so the search below a tagged object has to include
    // inactive objects.
    leaves.SetActive(false);
    auto& r = leaves.AddComponent<Engine::MeshRenderer>();
    c.ApplyNoDynamicShadowTag();
    EXPECT_FALSE(r.receiveShadows);
    EXPECT_TRUE(ground->receiveShadows);
}

TEST_F(PlayerShadowTest, DestroyingTheControllerForgetsIt) {
    Controller();
    Engine::Object::Destroy(scene);
    // Destroy only requests the destruction; a frame is stepped so that it has happened before the
    // check.
    Frames(1);
    EXPECT_EQ(ShadowReceiverMgr::currController.Get(), nullptr);
    ShadowReceiverMgr::EnableFastShadow(true); // no controller: nothing
    ShadowReceiverMgr::SetFastShadowTarget(player);
    // The target is stored by the manager itself, so it is kept even with no controller to receive
    // it.
    EXPECT_EQ(ShadowReceiverMgr::playerTransform.Get(), player);
}

} // namespace
