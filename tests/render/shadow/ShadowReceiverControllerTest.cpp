/*
 * Checks which renderers the controller changes, without loading a template or stepping a frame.
 * The first test follows the list of receiving renderers that is filled on start and used on stop
 * to turn receiving back on. The second covers the static tag pass, which needs no controller and
 * works on the objects below each active tagged one.
 */
#include "render/shadow/ShadowReceiverController.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "render/shadow/ShadowReceiverMgr.h"
#include "support/FrameworkFixture.h"

#include <gtest/gtest.h>

namespace {

using BrixFramework::Shadow::ShadowReceiverController;
using BrixFramework::Shadow::ShadowReceiverMgr;
using Engine::GameObject;
using Engine::MeshRenderer;

class ShadowReceiverControllerTest : public FrameworkFixture {
protected:
    // The active state is set before the renderer is added, so a hidden child never has an active
    // renderer.
    static MeshRenderer& Child(GameObject& parent, const char* name, bool receives, bool active = true) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetParent(&parent.GetTransform());
        go.SetActive(active);
        auto& r = go.AddComponent<MeshRenderer>();
        r.receiveShadows = receives;
        return r;
    }
};

TEST_F(ShadowReceiverControllerTest, StoppingGivesReceivingBackToTheRenderersThatHadIt) {
    GameObject& scene = GameObject::Create("Scene");
    auto& controller = scene.AddComponent<ShadowReceiverController>();
    controller.FastReceiverPath = "Shadows/Receiver.prefab";
    MeshRenderer& ground = Child(scene, "Ground", true);
    MeshRenderer& glass = Child(scene, "Glass", false);
    MeshRenderer& hidden = Child(scene, "Hidden", true, false);

    // Stopping what was never started touches nothing.
    ground.receiveShadows = false;
    ShadowReceiverMgr::EnableFastShadow(false);
    EXPECT_FALSE(ground.receiveShadows);
    ground.receiveShadows = true;

    ShadowReceiverMgr::EnableFastShadow(true);
    ASSERT_TRUE(controller.isUsingShadowReceiver);
    const auto& backup = controller.ShadowRecBackup();
    // Glass does not receive and Hidden is inactive, so of the three children only Ground enters
    // the list.
    ASSERT_EQ(backup.size(), 1u) << "receiving renderers of active objects only";
    EXPECT_EQ(backup[0].Get(), &ground);
    // Created after the start, so it is missing from the list although it receives shadows.
    MeshRenderer& later = Child(scene, "Later", true);

    // The test switches receiving off by hand, as no receiver is shown here to do it. After the
    // stop, a renderer that is on again must have come from the list.
    ground.receiveShadows = false;
    later.receiveShadows = false;
    hidden.receiveShadows = false;
    ShadowReceiverMgr::EnableFastShadow(false);
    EXPECT_FALSE(controller.isUsingShadowReceiver);
    EXPECT_TRUE(ground.receiveShadows);
    EXPECT_FALSE(glass.receiveShadows) << "a renderer that did not receive stays off";
    EXPECT_FALSE(later.receiveShadows) << "the list is built once";
    EXPECT_FALSE(hidden.receiveShadows);

    // A destroyed renderer of the list is skipped.
    ShadowReceiverMgr::EnableFastShadow(true);
    // The list still holds an entry for Ground at this point, so the stop has to check each entry
    // before writing to it.
    Engine::Object::DestroyImmediate(&ground.GetGameObject());
    ShadowReceiverMgr::EnableFastShadow(false);
    EXPECT_FALSE(controller.isUsingShadowReceiver);
}

TEST_F(ShadowReceiverControllerTest, NoDynamicShadowTagStopsReceivingBelowTaggedObjects) {
    GameObject& rocks = GameObject::Create("Rocks");
    rocks.SetTag(ShadowReceiverController::NoDynamicShadowTag);
    MeshRenderer& rock = Child(rocks, "Rock", true);
    // Pebble is two levels below the tagged object and inactive, which shows that the pass goes
    // deeper than direct children.
    MeshRenderer& pebble = Child(rock.GetGameObject(), "Pebble", true, false);
    GameObject& off = GameObject::Create("Off");
    off.SetTag(ShadowReceiverController::NoDynamicShadowTag);
    MeshRenderer& behind = Child(off, "Behind", true);
    // Only the tagged parent is switched off. Behind keeps its own active flag, so what hides it
    // from the pass is the state of the tagged object.
    off.SetActive(false);
    GameObject& ground = GameObject::Create("Ground");
    MeshRenderer& grass = Child(ground, "Grass", true);

    ShadowReceiverController::ApplyNoDynamicShadowTag();
    EXPECT_FALSE(rock.receiveShadows);
    EXPECT_FALSE(pebble.receiveShadows) << "inactive renderers below a tagged object too";
    EXPECT_TRUE(behind.receiveShadows) << "an inactive tagged object is not found";
    EXPECT_TRUE(grass.receiveShadows);
}

} // namespace
