/*
 * Plays streamed clips through the mixer by hand and checks which reads and seeks the clip's owner
 * is told about, and which clip shapes are refused. The read callback logs the size of each block
 * and the position callback logs each seek, so both logs can be compared with the time the source
 * reports.
 */
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using StreamedClipTest = EngineFixture;

TEST_F(StreamedClipTest, ReadsBlocksAheadOfPlayAndIsToldEverySeekAndLoop) {
    std::vector<int> positions;
    std::vector<size_t> blockSizes;
    // 3000 frames at 1000 Hz: two whole blocks and a short one.
    auto clip = Engine::AudioClip::Create(
        "stream", 3000, 1, 1000, true, [&](std::span<float> data) { blockSizes.push_back(data.size()); },
        [&](int position) { positions.push_back(position); });
    ASSERT_TRUE(clip);
    auto& source = Engine::GameObject::Create("speaker").AddComponent<Engine::AudioSource>();
    source.clip = clip;
    source.Play();
    // Play alone already seeks to frame 0 and reads one block, before anything is mixed.
    EXPECT_EQ(positions, (std::vector<int>{0}));
    EXPECT_EQ(blockSizes, (std::vector<size_t>{1024}));
    Engine::AudioOutput::Mix(0.5);
    // Half a second is 500 frames, still inside the first 1024, so the second block is read before
    // play needs it.
    EXPECT_EQ(blockSizes, (std::vector<size_t>{1024, 1024}));
    EXPECT_FLOAT_EQ(source.Time(), 0.5f);

    source.SetTime(2.5f);
    EXPECT_EQ(positions, (std::vector<int>{0, 2500}));
    // From frame 2500 only 3000 - 2500 = 500 frames are left, so the block is cut short. Mixing
    // 0.6 s then runs past the end.
    EXPECT_EQ(blockSizes.back(), 500u);
    EXPECT_FLOAT_EQ(source.Time(), 2.5f);
    Engine::AudioOutput::Mix(0.6);
    EXPECT_FALSE(source.IsPlaying());

    // Looping: back to the first frame at each end, with no frame left out.
    blockSizes.clear();
    positions.clear();
    source.loop = true;
    source.Play();
    Engine::AudioOutput::Mix(3.5);
    EXPECT_TRUE(source.IsClipPlaying());
    // 3.5 s is 3500 frames: one full pass of 3000, then 500 into the next.
    EXPECT_FLOAT_EQ(source.Time(), 0.5f);
    ASSERT_GE(positions.size(), 2u);
    EXPECT_EQ(positions[0], 0);
    EXPECT_EQ(positions[1], 0);
    // Each pass reads 1024 + 1024 + 952 frames: no frame left out or read twice.
    const size_t pass[] = {1024, 1024, 952};
    ASSERT_GE(blockSizes.size(), 4u);
    for (size_t i = 0; i < blockSizes.size(); ++i) {
        EXPECT_EQ(blockSizes[i], pass[i % 3]) << i;
    }
}

TEST_F(StreamedClipTest, CreateRefusesEmptyOrRatelessClips) {
    EXPECT_FALSE(Engine::AudioClip::Create("a", 0, 1, 1000, true));
    EXPECT_FALSE(Engine::AudioClip::Create("b", 10, 0, 1000, true));
    EXPECT_FALSE(Engine::AudioClip::Create("c", 10, 1, 0, false));
    auto clip = Engine::AudioClip::Create("d", 500, 2, 1000, false);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "d");
    // Length counts frames, not samples: 500 / 1000 Hz is 0.5 s, even with two channels.
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_FALSE(clip->IsStreamed());
}

} // namespace
