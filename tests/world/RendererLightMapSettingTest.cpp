#include "world/RendererLightMapSetting.h"

#include "engine/core/GameObject.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"
#include "world/ChunkLightMapSetting.h"

#include <gtest/gtest.h>

namespace {

using BrixFramework::RendererLightMapSetting;

class RendererLightMapSettingTest : public EngineFixture {};

TEST_F(RendererLightMapSettingTest, GivesTheRendererItsSlotOnCreationAndAgainUnderAnLodGroup) {
    Engine::GameObject& lod = Engine::GameObject::Create("Lod");
    lod.AddComponent<Engine::LODGroup>();
    Engine::GameObject& go = Engine::GameObject::Create("Rock");
    go.GetTransform().SetParent(&lod.GetTransform());
    auto& renderer = go.AddComponent<Engine::MeshRenderer>();
    go.SetActive(false);
    auto& setting = go.AddComponent<RendererLightMapSetting>();
    setting.lightmapIndex = 3;
    setting.lightmapScaleOffset = {0.5f, 0.5f, 0.25f, 0};
    go.SetActive(true); // created: the saved slot
    EXPECT_EQ(renderer.lightmapIndex, 3);
    renderer.lightmapIndex = -1; // what an LOD group's reset does
    Frames(1);
    EXPECT_EQ(renderer.lightmapIndex, 3) << "again on the first frame";
    EXPECT_EQ(renderer.lightmapScaleOffset, (Engine::Vector4{0.5f, 0.5f, 0.25f, 0}));

    auto& chunkSlots =
        Engine::GameObject::Create("Chunk").AddComponent<BrixFramework::ChunkLightMapSetting>();
    chunkSlots.globalIndex = {7, 8};
    renderer.lightmapIndex = 1;
    setting.SaveSettings(&chunkSlots);
    EXPECT_EQ(setting.lightmapIndex, 8) << "mapped through the chunk's slots";
    setting.SetSettings(&renderer);
    EXPECT_EQ(setting.lightmapIndex, 1);
    EXPECT_TRUE(RendererLightMapSetting::IsLightMapGo(&go));
    EXPECT_FALSE(RendererLightMapSetting::IsLightMapGo(&lod));
}

} // namespace
