/*
 * Checks how touches turn into entity ids, ground points and Lua callbacks. Objects carrying an
 * EntityController and a BoxCollider are placed in the world, then TouchDelegate is asked what
 * lies under a gesture's screen position or near a world position. Where a camera is used, the rig
 * is initialised, given its orbit node, switched to it and run for two frames before the main
 * camera is read. New colliders also get a frame before the first query. The tap test follows
 * state kept by the TouchDelegate instance: the finger that turns the orbit and a running pinch.
 */
#include "camera/FreeForm.h"
#include "camera/TargetControllerNode.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "entity/EntityController.h"
#include "foundation/settings/GameConst.h"
#include "kits/touch/Gesture.h"
#include "touch/RayQueriesFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using BrixFramework::TouchDelegate;
using Engine::Vector3;

// The touch bridge's ray queries finding entities by their controllers.
using EntityRayQueriesTest = RayQueriesFixture;

TEST_F(EntityRayQueriesTest, ScreenRaysListEveryEntityHitAndFindTheGround) {
    LoadFlat();
    Manager::Init("Cameras/Rig.prefab");
    const int key = Manager::AddControllerNode("Cameras/Orbit.prefab", NodeType::TargetController);
    Manager::SwitchToNode(0, key);
    Frames(2);
    Engine::Camera* camera = Manager::GetMainCamera();
    ASSERT_NE(camera, nullptr);
    const Engine::Transform& eye = camera->GetTransform();
    // Puts an entity on the view axis, `ahead` units from the eye and turned with it, so the boxes
    // line up behind one another along a ray through the screen's centre. With twoColliders a
    // child carries a second box, which gives the same id two hits.
    auto place = [&](int id, float ahead, int layer, bool twoColliders) {
        Engine::GameObject& root = Engine::GameObject::Create("Entity" + std::to_string(id));
        root.AddComponent<Quern::Entity::EntityController>().entityId = id;
        root.SetLayer(layer);
        root.AddComponent<Engine::BoxCollider>();
        if (twoColliders) {
            Engine::GameObject& part = Engine::GameObject::Create("Part");
            part.GetTransform().SetParent(&root.GetTransform(), false);
            // The offset is local and the root takes the camera's rotation below, so the second
            // box sits 0.2 further along the ray.
            part.GetTransform().SetLocalPosition({0, 0, 0.2f});
            part.SetLayer(layer);
            part.AddComponent<Engine::BoxCollider>();
        }
        root.GetTransform().SetPosition(eye.Position() + eye.Forward() * ahead);
        root.GetTransform().SetRotation(eye.Rotation());
    };
    using LuaEngine::GameConst;
    place(7, 5, GameConst::NPCLayer, true);
    place(8, 9, GameConst::PlayerLayer, false);
    place(9, 12, GameConst::GroundLayer, false); // not a picking layer
    Frames(1);
    auto at = [](Vector3 screen) {
        auto g = std::make_shared<TouchKit::Gesture::Gesture>();
        g->position = {screen.x, screen.y};
        return g;
    };
    const Vector3 centre = camera->WorldToScreenPoint(eye.Position() + eye.Forward() * 5);
    // The 42 is a leftover entry: the exact comparisons below fail if the query appends to the
    // list instead of replacing its contents.
    std::vector<int> ids{42};
    TouchDelegate::GetEntitiesInWorld(at(centre), ids);
    // Sorted so that the test does not depend on the order of hits. Id 7 appears twice, once for
    // each of its colliders, so the query does not merge duplicates; 9 is missing because of its
    // layer.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{7, 7, 8}));
    // Far enough from the centre to miss the boxes; the three ids of the previous query must be
    // gone.
    TouchDelegate::GetEntitiesInWorld(at(centre + Vector3{400, 300, 0}), ids);
    EXPECT_TRUE(ids.empty());

    // Looking straight down: the ground under the screen's centre on the mesh, and a miss off it.
    Engine::Transform& look = camera->GetTransform();
    // A pitch of 90 degrees points the camera down. No frame runs between these changes and the
    // queries, so the rays start from the poses set here and not from one the orbit node works
    // out.
    look.SetRotation(Engine::Quaternion::Euler({90, 0, 0}));
    const Vector3 middle{Engine::Screen::Width() / 2.0f, Engine::Screen::Height() / 2.0f, 0};
    // Start values that match neither expected result, so a passing check proves the outputs were
    // written.
    float x = 9, y = 9, z = 9;
    look.SetPosition({1, 10, 2});
    // From (1, 10, 2) looking down, the ray meets the ground below the camera: x and z stay 1 and
    // 2, and y drops to about 0.
    EXPECT_TRUE(TouchDelegate::RayPositionInWorld(at(middle), 0.5f, x, y, z, 0));
    EXPECT_NEAR(x, 1, 0.1f);
    EXPECT_NEAR(y, 0, 0.3f);
    EXPECT_NEAR(z, 2, 0.1f);
    look.SetPosition({40, 10, 40});
    EXPECT_FALSE(TouchDelegate::RayPositionInWorld(at(middle), 0.5f, x, y, z, 10));
    // A miss resets the outputs to zero; the point from the earlier hit must not survive in them.
    EXPECT_EQ((Vector3{x, y, z}), Vector3::Zero());
}

TEST_F(EntityRayQueriesTest, EntitiesResolveOneLevelUp) {
    const int layer = LuaEngine::GameConst::NPCLayer;
    ASSERT_GE(layer, 0);
    // Builds an entity whose collider hangs `depth` levels below the object with the controller.
    // Just the last object of the chain gets the layer and the box; with depth 0 that is the root
    // itself.
    auto makeEntity = [&](int id, float x, int depth) {
        Engine::GameObject& root = Engine::GameObject::Create("Entity" + std::to_string(id));
        root.AddComponent<Quern::Entity::EntityController>().entityId = id;
        Engine::GameObject* holder = &root;
        for (int i = 0; i < depth; ++i) {
            Engine::GameObject& child = Engine::GameObject::Create("Part");
            child.GetTransform().SetParent(&holder->GetTransform(), false);
            holder = &child;
        }
        holder->SetLayer(layer);
        holder->AddComponent<Engine::BoxCollider>();
        // The children keep a local position of zero, so moving the root carries the collider to
        // the same x.
        root.GetTransform().SetPosition({x, 0, 0});
    };
    makeEntity(7, 0, 1);
    makeEntity(8, 5, 2);
    makeEntity(9, -5, 0);
    Frames(1);
    std::vector<int> ids{42};
    // The entities stand at x = 0, 5 and -5, and the first argument picks one of those places.
    // That keeps the three depths apart: a collider one level down finds its entity, two levels
    // down does not, and one on the entity itself does.
    TouchDelegate::GetCapsuleTargetsInWorld(0, 0, 3, 0.2f, ids);
    EXPECT_EQ(ids, (std::vector<int>{7}));
    TouchDelegate::GetCapsuleTargetsInWorld(5, 0, 3, 0.2f, ids);
    EXPECT_TRUE(ids.empty()); // two levels below the entity
    TouchDelegate::GetCapsuleTargetsInWorld(-5, 0, 3, 0.2f, ids);
    EXPECT_EQ(ids, (std::vector<int>{9}));
}

TEST_F(EntityRayQueriesTest, TapsSelectEntitiesOrHandTheFingerToTheOrbit) {
    Manager::Init("Cameras/Rig.prefab");
    const int key = Manager::AddControllerNode("Cameras/Orbit.prefab", NodeType::TargetController);
    // The cast relies on the node having been added as a TargetController two lines up.
    Varlow::FreeForm* orbit =
        static_cast<BrixFramework::TargetControllerNode*>(Manager::GetNode(key))->Orbit();
    Manager::SwitchToNode(0, key);
    Frames(2);
    Engine::Camera* camera = Manager::GetMainCamera();
    ASSERT_NE(camera, nullptr);
    const Engine::Transform& eye = camera->GetTransform();
    Engine::GameObject& entity = Engine::GameObject::Create("Entity7");
    auto& controller = entity.AddComponent<Quern::Entity::EntityController>();
    controller.entityId = 7;
    entity.SetLayer(LuaEngine::GameConst::NPCLayer);
    entity.AddComponent<Engine::BoxCollider>();
    entity.GetTransform().SetPosition(eye.Position() + eye.Forward() * 5);
    Frames(1);
    // Lua gets the controller itself, and the two delegates append to `calls`, so the order in
    // which they fire can be checked.
    lua->SetGlobal("entity", &controller);
    lua->Lua(R"(calls = {}
        entity:RegisterDelegate(1, function(name) calls[#calls + 1] = 'selected ' .. name end)
        entity:RegisterDelegate(5, function(name) calls[#calls + 1] = 'long ' .. name end))");
    auto at = [](Vector3 screen, int finger) {
        auto g = std::make_shared<TouchKit::Gesture::Gesture>();
        g->fingerIndex = finger;
        g->position = {screen.x, screen.y};
        return g;
    };
    TouchDelegate& bridge = *TouchDelegate::Instance();
    const Vector3 onEntity = camera->WorldToScreenPoint(entity.GetTransform().Position());
    // Index 2 fires delegate 5 ("long") and index 1 fires delegate 1 ("selected"). Both return the
    // zero vector, since the entity takes the tap and no ground point is reported.
    EXPECT_EQ(bridge.RayTarget(at(onEntity, 3), 2), Vector3::Zero());
    EXPECT_EQ(bridge.RayTarget(at(onEntity, 3), 1), Vector3::Zero());
    EXPECT_EQ(lua->Calls(), "long Entity7,selected Entity7");
    // -1 means that no finger turns the orbit: a tap that hits an entity does not hand its finger
    // over.
    EXPECT_EQ(bridge.CameraRotateFinger(), -1);
    int id = 0;
    float x = 0, y = 0, z = 0;
    TouchDelegate::RayTargetInWorld(at(onEntity, 3), id, x, y, z);
    EXPECT_EQ(id, 7);
    // The coordinates are the entity's own position, not the point where the ray meets its box.
    EXPECT_EQ((Vector3{x, y, z}), entity.GetTransform().Position());

    // Off the entity: index 0 only casts for the ground, index 1 also takes the orbit finger.
    const Vector3 beside = onEntity + Vector3{300, 0, 0};
    bridge.RayTarget(at(beside, 4), 0);
    EXPECT_EQ(bridge.CameraRotateFinger(), -1);
    bridge.RayTarget(at(beside, 4), 1);
    EXPECT_EQ(bridge.CameraRotateFinger(), 4);
    EXPECT_EQ(orbit->fingerIndex, 4);
    // While a pinch runs taps pick nothing.
    auto pinch = at(beside, -1);
    pinch->touchCount = 2;
    bridge.OnPinchRaise(pinch);
    // The same tap as at the start, but the pinch blocks it. The empty string also shows that the
    // earlier Calls() emptied the record.
    EXPECT_EQ(bridge.RayTarget(at(onEntity, 3), 2), Vector3::Zero());
    EXPECT_EQ(lua->Calls(), "");
}

} // namespace
