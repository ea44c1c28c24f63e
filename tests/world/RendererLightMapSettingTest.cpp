/*
 * Checks how RendererLightMapSetting keeps a renderer's lightmap index and scale-offset and gives
 * them back to it. The values flow from the component to the renderer on creation, on the first
 * frame under an LODGroup and in LoadSettings, and from the renderer to the component in
 * SaveSettings and SetSettings. A DistLODGroup also passes them from detailed renderers to simple
 * ones as it becomes active. Objects are therefore switched off while the fields are filled in,
 * and on again to set this going.
 */
#include "world/RendererLightMapSetting.h"

#include "engine/core/GameObject.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshRenderer.h"
#include "render/lod/DistLODGroup.h"
#include "support/EngineFixture.h"
#include "world/ChunkLightMapSetting.h"

#include <gtest/gtest.h>

namespace {

using BrixFramework::DistLODGroup;
using BrixFramework::RendererLightMapSetting;

class RendererLightMapSettingTest : public EngineFixture {
protected:
    static Engine::MeshRenderer& Renderer(Engine::GameObject& parent, const char* name) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        go.GetTransform().SetParent(&parent.GetTransform());
        return go.AddComponent<Engine::MeshRenderer>();
    }
};

TEST_F(RendererLightMapSettingTest, GivesTheRendererItsSlotOnCreationAndAgainUnderAnLodGroup) {
    Engine::GameObject& lod = Engine::GameObject::Create("Lod");
    lod.AddComponent<Engine::LODGroup>();
    Engine::GameObject& go = Engine::GameObject::Create("Rock");
    go.GetTransform().SetParent(&lod.GetTransform());
    auto& renderer = go.AddComponent<Engine::MeshRenderer>();
    // Inactive while the component is added, so that it wakes with the slot already filled in.
    go.SetActive(false);
    auto& setting = go.AddComponent<RendererLightMapSetting>();
    setting.lightmapIndex = 3;
    setting.lightmapScaleOffset = {0.5f, 0.5f, 0.25f, 0};
    go.SetActive(true); // created: the saved slot
    EXPECT_EQ(renderer.lightmapIndex, 3);
    // Undoes the slot by hand, so the 3 expected after the frame has to be a second assignment.
    renderer.lightmapIndex = -1; // what an LOD group's reset does
    Frames(1);
    EXPECT_EQ(renderer.lightmapIndex, 3) << "again on the first frame";
    EXPECT_EQ(renderer.lightmapScaleOffset, (Engine::Vector4{0.5f, 0.5f, 0.25f, 0}));

    auto& chunkSlots =
        Engine::GameObject::Create("Chunk").AddComponent<BrixFramework::ChunkLightMapSetting>();
    chunkSlots.globalIndex = {7, 8};
    renderer.lightmapIndex = 1;
    // The renderer's index 1 picks the second entry of {7, 8}, so the component stores 8. The
    // renderer itself keeps 1, as the next step shows.
    setting.SaveSettings(&chunkSlots);
    EXPECT_EQ(setting.lightmapIndex, 8) << "mapped through the chunk's slots";
    // Takes the renderer's index without any mapping, so the 8 is replaced by 1.
    setting.SetSettings(&renderer);
    EXPECT_EQ(setting.lightmapIndex, 1);
    EXPECT_TRUE(RendererLightMapSetting::IsLightMapGo(&go));
    EXPECT_FALSE(RendererLightMapSetting::IsLightMapGo(&lod));
}

// Partners are matched by position in the two lists: Lit0 with Lit1, and Unlit0 with Unlit1.
// Extra1 sits at index 2 of a list whose detailed counterpart has two entries, so it has no
// partner.
TEST_F(RendererLightMapSettingTest, SimpleRenderersOfAnLodGroupTakeThePlacementOfTheirDetailedPartners) {
    Engine::GameObject& go = Engine::GameObject::Create("House");
    auto& lit = Renderer(go, "Lit0");
    auto& unlit = Renderer(go, "Unlit0");
    auto& simpleOfLit = Renderer(go, "Lit1");
    auto& simpleOfUnlit = Renderer(go, "Unlit1");
    auto& extra = Renderer(go, "Extra1");
    auto& saved = lit.GetGameObject().AddComponent<RendererLightMapSetting>();
    saved.lightmapIndex = 3;
    saved.lightmapScaleOffset = {0.5f, 0.25f, 0.125f, 0.75f};
    auto& own = simpleOfUnlit.GetGameObject().AddComponent<RendererLightMapSetting>();
    own.lightmapIndex = 7;
    // The index was set after the component had been added, so it is handed to the renderer
    // explicitly.
    own.LoadSettings();
    extra.lightmapIndex = 9;
    go.SetActive(false);
    auto& group = go.AddComponent<DistLODGroup>();
    group.LOD0Renderers = {&lit, &unlit};
    group.LOD1Renderers = {&simpleOfLit, &simpleOfUnlit, &extra};
    go.SetActive(true);

    // The simple renderer had no setting of its own; the group adds one and also applies it, so
    // both the component and the renderer hold 3.
    auto* copied = simpleOfLit.GetGameObject().GetComponent<RendererLightMapSetting>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->lightmapIndex, 3);
    EXPECT_EQ(simpleOfLit.lightmapIndex, 3);
    const Engine::Vector4 expected{0.5f, 0.25f, 0.125f, 0.75f};
    EXPECT_EQ(simpleOfLit.lightmapScaleOffset, expected);
    // Without a partner setting, and past the end of the detailed list, renderers keep their own.
    EXPECT_EQ(simpleOfUnlit.lightmapIndex, 7);
    EXPECT_EQ(extra.lightmapIndex, 9);
    EXPECT_EQ(extra.GetGameObject().GetComponent<RendererLightMapSetting>(), nullptr);
    // The detailed renderer without a setting is not given one either.
    EXPECT_EQ(unlit.GetGameObject().GetComponent<RendererLightMapSetting>(), nullptr);
}

} // namespace
