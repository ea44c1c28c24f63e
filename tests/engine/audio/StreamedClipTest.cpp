#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using StreamedClipTest = EngineFixture;

TEST_F(StreamedClipTest, LoopingSourceRepositionsAndRereadsTheClip) {
    std::vector<int> positions;
    std::vector<size_t> blockSizes;
    // 128 frames at 1024 Hz: an eighth of a second, one short block.
    auto clip = Engine::AudioClip::Create(
        "loop", 128, 1, 1024, true, [&](std::span<float> data) { blockSizes.push_back(data.size()); },
        [&](int position) { positions.push_back(position); });
    ASSERT_TRUE(clip);
    auto& source = Engine::GameObject::Create("speaker").AddComponent<Engine::AudioSource>();
    source.clip = clip;
    source.loop = true;
    source.Play();
    source.Advance(0.0625f);
    EXPECT_EQ(blockSizes, (std::vector<size_t>{128}));
    // Past the end by 1/32 s: back to frame 32, whose rest of the clip is read again.
    source.Advance(0.09375f);
    EXPECT_EQ(positions, (std::vector<int>{0, 32}));
    EXPECT_EQ(blockSizes, (std::vector<size_t>{128, 96}));
    EXPECT_TRUE(source.IsClipPlaying());
}

TEST_F(StreamedClipTest, CreateRefusesEmptyOrRatelessClips) {
    EXPECT_FALSE(Engine::AudioClip::Create("a", 0, 1, 1000, true));
    EXPECT_FALSE(Engine::AudioClip::Create("b", 10, 0, 1000, true));
    EXPECT_FALSE(Engine::AudioClip::Create("c", 10, 1, 0, false));
    auto clip = Engine::AudioClip::Create("d", 500, 2, 1000, false);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "d");
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_FALSE(clip->IsStreamed());
}

} // namespace
