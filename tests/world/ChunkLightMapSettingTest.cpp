/*
 * Checks how world chunks put their own lightmaps into the renderer's one global table and take
 * them out again. A chunk names a table slot for each of its lightmaps; activating it fills those
 * slots, growing the table if needed, and deactivating it empties them. Slot 0 is kept filled with
 * a colour lightmap borrowed from another slot when no chunk owns it, and dummyFirstLMGIndex
 * records the slot it came from, or -1 for none. Table and index are static, so state passes from
 * one chunk to the next and has to be reset between tests.
 */
#include "world/ChunkLightMapSetting.h"

#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/render/LightmapSettings.h"
#include "support/EngineFixture.h"
#include "world/WorldFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using BrixFramework::ChunkLightMapSetting;
using Engine::LightmapSettings;

class ChunkLightMapSettingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ChunkLightMapSetting::dummyFirstLMGIndex = -1;
    }
    // A chunk with one lightmap per slot, inactive until enabled.
    ChunkLightMapSetting& Chunk(std::vector<int> slots) {
        Engine::GameObject& go = Engine::GameObject::Create("Chunk");
        // The chunk publishes its lists when it becomes active, so it must stay inactive until
        // both are filled.
        go.SetActive(false);
        auto& chunk = go.AddComponent<ChunkLightMapSetting>();
        for (size_t i = 0; i < slots.size(); ++i) {
            // The fixture shares ownership of each texture, so the addresses compared later stay
            // valid whatever the chunk does with its references.
            textures.push_back(std::make_shared<Engine::Texture2D>(4, 4));
            chunk.lightmapLight.emplace_back(textures.back());
        }
        // Moved only now, because the loop above still reads the slot count.
        chunk.globalIndex = std::move(slots);
        return chunk;
    }
    // Access through at throws for a slot past the end, so a table that is too short fails the
    // test instead of being read out of bounds.
    static Engine::Texture2D* Colour(size_t slot) {
        return LightmapSettings::lightmaps.at(slot).lightmapColor.Get();
    }

    std::vector<std::shared_ptr<Engine::Texture2D>> textures;
};

TEST_F(ChunkLightMapSettingTest, ChunksFillTheirSlotsAndSlotZeroAlwaysHoldsAColourLightmap) {
    ChunkLightMapSetting& first = Chunk({3, 4});
    first.GetGameObject().SetActive(true);
    // The highest slot is 4, so the table needs 4 + 1 = 5 entries; slots 1 and 2 exist but are
    // still empty.
    ASSERT_EQ(LightmapSettings::lightmaps.size(), 5u);
    EXPECT_EQ(Colour(3), first.lightmapLight[0].Get());
    EXPECT_EQ(Colour(4), first.lightmapLight[1].Get());
    EXPECT_EQ(Colour(0), first.lightmapLight[0].Get()) << "a stand-in in slot 0";
    EXPECT_EQ(ChunkLightMapSetting::dummyFirstLMGIndex, 3);

    ChunkLightMapSetting& second = Chunk({1});
    second.GetGameObject().SetActive(true);
    EXPECT_EQ(Colour(1), second.lightmapLight[0].Get());
    EXPECT_EQ(Colour(0), first.lightmapLight[0].Get()) << "slot 0 stays on the first chunk";
    // Slot 0 was borrowing from slot 3, which goes away here. A replacement has to come from what
    // remains in the table, and slot 1 is the only other one still filled.
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(Colour(3), nullptr);
    EXPECT_EQ(Colour(4), nullptr);
    EXPECT_EQ(Colour(0), second.lightmapLight[0].Get()) << "slot 0 takes slot 1's lightmap";
    EXPECT_EQ(ChunkLightMapSetting::dummyFirstLMGIndex, 1);
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Colour(0), nullptr);
    EXPECT_EQ(ChunkLightMapSetting::dummyFirstLMGIndex, -1);
    EXPECT_EQ(LightmapSettings::lightmaps.size(), 5u) << "never shrinks";
}

TEST_F(ChunkLightMapSettingTest, AChunkWithSlotZeroHoldsItForRealAndAReleasedTableIsLeftAlone) {
    ChunkLightMapSetting& chunk = Chunk({0, 2});
    chunk.GetGameObject().SetActive(true);
    EXPECT_EQ(Colour(0), chunk.lightmapLight[0].Get());
    // Zero means that slot 0 is filled by the chunk that owns it, as opposed to -1 for a table
    // without a colour lightmap.
    EXPECT_EQ(ChunkLightMapSetting::dummyFirstLMGIndex, 0);
    EXPECT_EQ(chunk.GetGlobalIndex(5), 5) << "past the table: itself";
    EXPECT_EQ(chunk.GetGlobalIndex(-2), -2);
    // The chunk still names slots 0 and 2 while the table has no entries, so deactivating it must
    // neither write to them nor grow the table back.
    LightmapSettings::lightmaps.clear(); // a world release
    chunk.GetGameObject().SetActive(false);
    EXPECT_TRUE(LightmapSettings::lightmaps.empty());
}

class ChunkLightmapTemplateTest : public WorldFixture {
protected:
    // This runs even when a failed assertion ends the test early, so the static index does not
    // leak into the next test.
    void TearDown() override {
        ChunkLightMapSetting::dummyFirstLMGIndex = -1;
        WorldFixture::TearDown();
    }
};

TEST_F(ChunkLightmapTemplateTest, APackedChunkTemplateCarriesItsLightmapsAndSlots) {
    LightmapSettings::Reset();
    ChunkLightMapSetting::dummyFirstLMGIndex = -1;
    Engine::GameObject* chunkGo = CloneTemplate("Scenes/Lightmaps/LitChunk.prefab");
    ASSERT_NE(chunkGo, nullptr);
    auto* chunk = chunkGo->GetComponent<ChunkLightMapSetting>();
    ASSERT_NE(chunk, nullptr);
    ASSERT_EQ(chunk->lightmapLight.size(), 2u);
    ASSERT_NE(chunk->lightmapLight[0].Get(), nullptr);
    ASSERT_NE(chunk->lightmapLight[1].Get(), nullptr);
    EXPECT_NE(chunk->lightmapLight[0].Get(), chunk->lightmapLight[1].Get());
    ASSERT_EQ(chunk->lightmapDir.size(), 2u);
    EXPECT_NE(chunk->lightmapDir[0].Get(), nullptr);
    // The lists run in parallel: a lightmap without a direction texture keeps a null entry in its
    // place, so that index 1 means the same lightmap in both.
    EXPECT_EQ(chunk->lightmapDir[1].Get(), nullptr);
    EXPECT_EQ(chunk->mode, Engine::LightmapsMode::CombinedDirectional);
    EXPECT_EQ(chunk->globalIndex, (std::vector<int>{2, 5}));

    // Enabled on creation: merged at its slots, the first colour lightmap standing in slot 0.
    ASSERT_EQ(LightmapSettings::lightmaps.size(), 6u);
    EXPECT_EQ(LightmapSettings::lightmaps[2].lightmapColor.Get(), chunk->lightmapLight[0].Get());
    EXPECT_EQ(LightmapSettings::lightmaps[2].lightmapDir.Get(), chunk->lightmapDir[0].Get());
    EXPECT_EQ(LightmapSettings::lightmaps[5].lightmapColor.Get(), chunk->lightmapLight[1].Get());
    EXPECT_EQ(LightmapSettings::lightmaps[0].lightmapColor.Get(), chunk->lightmapLight[0].Get());
    EXPECT_EQ(ChunkLightMapSetting::dummyFirstLMGIndex, 2);
    Engine::Object::DestroyImmediate(chunkGo);
    EXPECT_EQ(LightmapSettings::lightmaps[2].lightmapColor.Get(), nullptr);
    EXPECT_EQ(LightmapSettings::lightmaps[0].lightmapColor.Get(), nullptr);
}

} // namespace
