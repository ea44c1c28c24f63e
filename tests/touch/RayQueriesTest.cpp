#include "camera/CameraFixture.h"
#include "camera/FreeForm.h"
#include "camera/TargetControllerNode.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "entity/EntityController.h"
#include "support/BoundLuaState.h"
#include "support/NavSceneFixture.h"
#include "touch/TouchDelegate.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using BrixFramework::TouchDelegate;
using Engine::Ray;
using Engine::Vector3;

// The bridge over an empty table; the flat 10 x 10 navigation mesh at height 0 when loaded.
class RayQueriesTest : public NavScenesOver<CameraFixture> {
protected:
    void SetUp() override {
        NavScenesOver::SetUp();
        lua.emplace();
        lua->Lua("bridge = BrixFramework.TouchDelegate.GetInstance({})");
        TouchDelegate::MarchCount() = 0;
        TouchDelegate::SampleCount() = 0;
    }
    void TearDown() override {
        lua.reset();
        NavScenesOver::TearDown();
    }
    static void LoadFlat() { NavScenesOver::Load("flat"); }

    std::optional<BoundLuaState> lua;
};

TEST_F(RayQueriesTest, TheMarchClipsToTheBandAndRefusesLongCounts) {
    TouchDelegate::SetNavMeshBound(0, 100);
    struct Case {
        Ray ray;
        float distance;
        Vector3 from, to;
    };
    const Case cases[] = {
        {{{0, 100, 0}, {0, -1, 0}}, 100, {0, 100, 0}, {0, 0, 0}},
        // From above the band, ending above the bottom: top height down to bottom height.
        {{{0, 150, 0}, {0, -1, 0}}, 50, {0, 100, 0}, {0, 0, 0}},
        {{{0, -20, 0}, {0, 1, 0}}, 200, {0, 0, 0}, {0, 100, 0}},
        {{{0, 5, 0}, {1, 0, 0}}, 30, {0, 5, 0}, {30, 5, 0}}, // level: unclipped
    };
    for (const Case& c : cases) {
        Vector3 from, to;
        TouchDelegate::getSampleEndPoint(c.ray, c.distance, from, to);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }
    struct Steps {
        float radius;
        int samples;
    };
    // Length 100: radius 1 gives 51 steps (52 samples); radius 0.005 gives 10001 steps, refused, as are a
    // radius of 0 and one that is not a number.
    for (const Steps s : {Steps{1, 52}, Steps{0.005f, 0}, Steps{0.25f, 202}, Steps{0, 0}, Steps{-1, 0},
                          Steps{std::nanf(""), 0}}) {
        TouchDelegate::SampleCount() = 0;
        Vector3 hit{1, 1, 1};
        EXPECT_FALSE(TouchDelegate::NavMeshSingleRaycast({{0, 100, 0}, {0, -1, 0}}, 100, s.radius, hit, -1));
        EXPECT_EQ(TouchDelegate::SampleCount(), s.samples) << s.radius;
        EXPECT_EQ(hit, Vector3::Zero());
    }
    TouchDelegate::revokeNavMeshBound();
    EXPECT_FALSE(TouchDelegate::Instance()->NavMeshBoundAvailable());
}

TEST_F(RayQueriesTest, TheConeSearchStopsAtTheFirstMissingRing) {
    Vector3 hit;
    // No mesh: tolerance 0 marches one ray; otherwise ring 0 and the eight rays of ring 1, then it stops.
    EXPECT_FALSE(TouchDelegate::NavMeshRaycast({{0, 10, 0}, {0, -1, 0}}, 20, 1, hit, -1, 0));
    EXPECT_EQ(TouchDelegate::MarchCount(), 1);
    TouchDelegate::MarchCount() = 0;
    EXPECT_FALSE(TouchDelegate::NavMeshRaycast({{0, 10, 0}, {0, -1, 0}}, 20, 1, hit, -1, 10));
    EXPECT_EQ(TouchDelegate::MarchCount(), 9);
    // On the mesh ring 0 hits at once.
    LoadFlat();
    TouchDelegate::MarchCount() = 0;
    EXPECT_TRUE(TouchDelegate::NavMeshRaycast({{1, 10, 2}, {0, -1, 0}}, 20, 0.5f, hit, -1, 10));
    EXPECT_EQ(TouchDelegate::MarchCount(), 1);
    EXPECT_NEAR(hit.x, 1, 0.3f);
    EXPECT_NEAR(hit.y, 0, 0.3f);
    EXPECT_NEAR(hit.z, 2, 0.3f);
    // Off the mesh, tilted rings find it again, and never more than 24 rays are marched.
    TouchDelegate::MarchCount() = 0;
    EXPECT_TRUE(TouchDelegate::NavMeshRaycast({{8, 10, 0}, {0, -1, 0}}, 20, 0.5f, hit, -1, 30));
    EXPECT_GT(TouchDelegate::MarchCount(), 1);
    EXPECT_LE(TouchDelegate::MarchCount(), 24);
    EXPECT_LE(hit.x, 5.3f);

    // The perpendicular axis: along +X and -X against Z, otherwise against X.
    EXPECT_EQ(TouchDelegate::GetNormal({1, 0, 0}), (Vector3{0, -1, 0}));
    EXPECT_EQ(TouchDelegate::GetNormal({-2, 0, 0}), (Vector3{0, 1, 0}));
    EXPECT_EQ(TouchDelegate::GetNormal({0, 3, 0}), (Vector3{0, 0, -1}));
}

TEST_F(RayQueriesTest, RingsGoOnWhileTheyHitAndKeepTheLastHit) {
    // From 4.5 beyond the mesh's edge, straight down onto the band at height 0: rings tilted 40 and 30
    // degrees reach the mesh (8.4 and 5.8 across), the one tilted 20 (3.6 across) does not.
    LoadFlat();
    TouchDelegate::SetNavMeshBound(0, 0);
    Vector3 hit;
    EXPECT_TRUE(TouchDelegate::NavMeshRaycast({{9.5f, 10, 0}, {0, -1, 0}}, 20, 0.5f, hit, -1, 40));
    EXPECT_NEAR(hit.x, 9.5f - 10 * std::tan(30 * 0.017453292f), 0.3f); // ring 2's hit, not ring 1's
    EXPECT_NEAR(hit.z, 0, 0.3f);
    // Ring 0, ring 1 and ring 2 each up to their hitting ray, then all five rays of ring 3.
    EXPECT_GE(TouchDelegate::MarchCount(), 1 + 1 + 1 + 5);
    EXPECT_LE(TouchDelegate::MarchCount(), 1 + 8 + 6 + 5);
}

TEST_F(RayQueriesTest, ScreenRaysListEveryEntityHitAndFindTheGround) {
    LoadFlat();
    Manager::Init("Cameras/Rig.prefab");
    const int key = Manager::AddControllerNode("Cameras/Orbit.prefab", NodeType::TargetController);
    Manager::SwitchToNode(0, key);
    Frames(2);
    Engine::Camera* camera = Manager::GetMainCamera();
    ASSERT_NE(camera, nullptr);
    const Engine::Transform& eye = camera->GetTransform();
    auto place = [&](int id, float ahead, int layer, bool twoColliders) {
        Engine::GameObject& root = Engine::GameObject::Create("Entity" + std::to_string(id));
        root.AddComponent<Quern::Entity::EntityController>().entityId = id;
        root.SetLayer(layer);
        root.AddComponent<Engine::BoxCollider>();
        if (twoColliders) {
            Engine::GameObject& part = Engine::GameObject::Create("Part");
            part.GetTransform().SetParent(&root.GetTransform(), false);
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
    std::vector<int> ids{42};
    TouchDelegate::GetEntitiesInWorld(at(centre), ids);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{7, 7, 8}));
    TouchDelegate::GetEntitiesInWorld(at(centre + Vector3{400, 300, 0}), ids);
    EXPECT_TRUE(ids.empty());

    // Looking straight down: the ground under the screen's centre on the mesh, and a miss off it.
    Engine::Transform& look = camera->GetTransform();
    look.SetRotation(Engine::Quaternion::Euler({90, 0, 0}));
    const Vector3 middle{Engine::Screen::Width() / 2.0f, Engine::Screen::Height() / 2.0f, 0};
    float x = 9, y = 9, z = 9;
    look.SetPosition({1, 10, 2});
    EXPECT_TRUE(TouchDelegate::RayPositionInWorld(at(middle), 0.5f, x, y, z, 0));
    EXPECT_NEAR(x, 1, 0.1f);
    EXPECT_NEAR(y, 0, 0.3f);
    EXPECT_NEAR(z, 2, 0.1f);
    look.SetPosition({40, 10, 40});
    EXPECT_FALSE(TouchDelegate::RayPositionInWorld(at(middle), 0.5f, x, y, z, 10));
    EXPECT_EQ((Vector3{x, y, z}), Vector3::Zero());
}

TEST_F(RayQueriesTest, EntitiesResolveOneLevelUp) {
    const int layer = LuaEngine::GameConst::NPCLayer;
    ASSERT_GE(layer, 0);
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
        root.GetTransform().SetPosition({x, 0, 0});
    };
    makeEntity(7, 0, 1);
    makeEntity(8, 5, 2);
    makeEntity(9, -5, 0);
    Frames(1);
    std::vector<int> ids{42};
    TouchDelegate::GetCapsuleTargetsInWorld(0, 0, 3, 0.2f, ids);
    EXPECT_EQ(ids, (std::vector<int>{7}));
    TouchDelegate::GetCapsuleTargetsInWorld(5, 0, 3, 0.2f, ids);
    EXPECT_TRUE(ids.empty()); // two levels below the entity
    TouchDelegate::GetCapsuleTargetsInWorld(-5, 0, 3, 0.2f, ids);
    EXPECT_EQ(ids, (std::vector<int>{9}));
}

TEST_F(RayQueriesTest, TapsSelectEntitiesOrHandTheFingerToTheOrbit) {
    Manager::Init("Cameras/Rig.prefab");
    const int key = Manager::AddControllerNode("Cameras/Orbit.prefab", NodeType::TargetController);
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
    EXPECT_EQ(bridge.RayTarget(at(onEntity, 3), 2), Vector3::Zero());
    EXPECT_EQ(bridge.RayTarget(at(onEntity, 3), 1), Vector3::Zero());
    EXPECT_EQ(lua->Calls(), "long Entity7,selected Entity7");
    EXPECT_EQ(bridge.CameraRotateFinger(), -1);
    int id = 0;
    float x = 0, y = 0, z = 0;
    TouchDelegate::RayTargetInWorld(at(onEntity, 3), id, x, y, z);
    EXPECT_EQ(id, 7);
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
    EXPECT_EQ(bridge.RayTarget(at(onEntity, 3), 2), Vector3::Zero());
    EXPECT_EQ(lua->Calls(), "");
}

TEST_F(RayQueriesTest, ScriptsGetOutParametersAsExtraResults) {
    EXPECT_EQ(lua->Lua(R"(
        local T = BrixFramework.TouchDelegate
        local ok, low, high = T.UpdateNavMeshBound(nil, nil)
        return tostring(ok) .. ',' .. low .. ',' .. high)"),
              "false,0,0");
    LoadFlat();
    EXPECT_EQ(lua->Lua(R"(
        local T = BrixFramework.TouchDelegate
        local ok, low, high = T.UpdateNavMeshBound(nil, nil)
        local x, y, z = T.GetHitPosByNavmeshRay(2, -1, 10, 0.5, -1, nil, nil, nil)
        local down, dx, dy, dz = T.GetDownwardHitOnNav(1, 30, 1, 10, 0.5, -1, 0)
        local near, nx, ny, nz = T.GetDownwardHitOnNav(1, 0.2, 1, 10, 0.5, -1, 0)
        local miss, mx, my, mz = T.GetDownwardHitOnNav(40, 30, 40, 10, 0.5, -1, 0)
        local r = function(v) return string.format('%.0f', v) end
        return table.concat({tostring(ok), tostring(math.abs(low) < 0.3 and math.abs(high) < 0.3), r(x), r(y), r(z), tostring(down), r(dx), r(dy),
            r(dz), tostring(near), r(ny), tostring(miss), r(mx), r(my), r(mz)}, ','))"),
              "true,true,2,0,-1,true,1,0,1,true,0,false,40,30,40");
    TouchDelegate::Reset();
    EXPECT_NE(lua->Error("BrixFramework.TouchDelegate.SetNavMeshBound(0, 1)").find("GetInstance"),
              std::string::npos);
}

} // namespace
