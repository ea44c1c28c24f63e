/*
 * Checks how a group switches between detailed and simple renderers by the distance of the tagged
 * main camera. The fixture wires one object with three child renderers; a test moves the camera,
 * advances frames, then reads curLodIndex and the renderers' enabled flags. Frames have to pass in
 * between, because the group looks at the distance only at intervals.
 */
#include "render/lod/DistLODGroup.h"

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFieldRegistration.h"
#include "render/SceneRenderFields.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using BrixFramework::DistLODGroup;

class DistLODGroupTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        Engine::GameObject& camGo = Engine::GameObject::Create("Main Camera");
        camGo.SetTag("MainCamera");
        cam = &camGo.AddComponent<Engine::Camera>();
        Engine::GameObject& go = Engine::GameObject::Create("Rock");
        near0 = &Renderer(go, "Near0");
        near1 = &Renderer(go, "Near1");
        far0 = &Renderer(go, "Far0");
        // Set up as a scene stores it: the fields are there when it wakes.
        go.SetActive(false);
        lod = &go.AddComponent<DistLODGroup>();
        // The null entries, in the middle here and at the end below, make the switching tests
        // cover lists with empty slots.
        lod->LOD0Renderers = {near0, nullptr, near1};
        lod->LOD1Renderers = {far0, nullptr};
        go.SetActive(true);
    }
    Engine::MeshRenderer& Renderer(Engine::GameObject& parent, const char* name) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        go.GetTransform().SetParent(&parent.GetTransform());
        return go.AddComponent<Engine::MeshRenderer>();
    }
    // Which levels show: detailed, simple.
    std::pair<bool, bool> Shown() const {
        // Both near renderers must be on, so a switch that stops at the null between them is
        // noticed.
        return {near0->IsEnabled() && near1->IsEnabled(), far0->IsEnabled()};
    }

    Engine::Camera* cam = nullptr;
    DistLODGroup* lod = nullptr;
    Engine::MeshRenderer *near0 = nullptr, *near1 = nullptr, *far0 = nullptr;
};

TEST_F(DistLODGroupTest, LevelsAtStrictBoundariesAfterThreeTenthsOfASecond) {
    struct Case {
        float distance;
        std::pair<bool, bool> shown;
        int level;
    };
    // A boundary belongs to the farther level: 29.9 is level 0 but 30 is level 1, and 50 is level
    // 2, where nothing shows. The last row jumps from level 2 straight back to 0.
    const Case cases[] = {{29.9f, {true, false}, 0},
                          {30, {false, true}, 1},
                          {49.9f, {false, true}, 1},
                          {50, {false, false}, 2},
                          {0, {true, false}, 0}};
    // Level 0 from the start, whatever the distance, until the first check.
    cam->GetTransform().SetPosition({0, 0, 100});
    Frames(9); // 0.3 s exactly: not yet past it
    EXPECT_EQ(lod->curLodIndex, 0);
    EXPECT_EQ(Shown(), std::make_pair(true, false));
    for (const Case& c : cases) {
        cam->GetTransform().SetPosition({0, c.distance, 0});
        // Ten steps of a thirtieth of a second pass the 0.3 s mark, so the new distance is checked
        // before it is read.
        Frames(10);
        EXPECT_EQ(lod->curLodIndex, c.level) << c.distance;
        EXPECT_EQ(Shown(), c.shown) << c.distance;
    }
}

TEST_F(DistLODGroupTest, WithoutACameraTheLevelStays) {
    // 40 lies between 30 and 50. Level 1 differs from the starting level, so a reset after the
    // camera is gone would show.
    cam->GetTransform().SetPosition({0, 0, 40});
    Frames(10);
    EXPECT_EQ(lod->curLodIndex, 1);
    Engine::Object::Destroy(&cam->GetGameObject());
    Frames(20);
    EXPECT_EQ(lod->curLodIndex, 1);
}

TEST_F(DistLODGroupTest, EditedDistancesKeepTheSecondAboveTheFirst) {
    lod->LOD0Distance = 60;
    // 60 is past the second distance, which moves to 60 + 10 = 70. Going back to 20 leaves 70
    // alone, since the order already holds.
    lod->OnValidate();
    EXPECT_FLOAT_EQ(lod->LOD1Distance, 70);
    lod->LOD0Distance = 20;
    lod->OnValidate();
    EXPECT_FLOAT_EQ(lod->LOD1Distance, 70);
}

TEST_F(DistLODGroupTest, ACopyKeepsItsRenderersAndDistances) {
    Engine::RenderFieldRegistration::Register();
    BrixFramework::SceneRenderFields::Register();
    lod->LOD0Distance = 12;
    Engine::GameObject& copy = Engine::Template::Instantiate(lod->GetGameObject());
    auto* c = copy.GetComponent<DistLODGroup>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->LOD0Distance, 12);
    ASSERT_EQ(c->LOD0Renderers.size(), 3u);
    EXPECT_EQ(c->LOD0Renderers[1].Get(), nullptr);
    ASSERT_NE(c->LOD0Renderers[0].Get(), nullptr);
    // References within the copied hierarchy are redirected to the copy's own children; still
    // pointing at near0, the copy would switch the original's renderers.
    EXPECT_NE(c->LOD0Renderers[0].Get(), near0);
    EXPECT_EQ(c->LOD0Renderers[0]->GetGameObject().Name(), "Near0");
    EXPECT_EQ(c->LOD1Renderers[0]->GetTransform().Parent(), &copy.GetTransform());
}

} // namespace
