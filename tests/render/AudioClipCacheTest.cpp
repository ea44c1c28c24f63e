/*
 * Checks how audio clips are cached by type and path and how the cache counts references on the
 * loaders beneath. A path used under two types shares one loader, and each type's entry holds one
 * reference to it. Requests add entries, and the release calls remove them by type, by path or all
 * together. The second test covers requests that overlap while a load is still pending.
 */
#include "foundation/loaders/LoaderBase.h"
#include "support/ServicesFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using BrixFramework::AudioFactory;
using BrixFramework::AudioType;

constexpr const char* kClick = "Audios/SFX/UI/click.wav";
constexpr const char* kOpen = "Audios/SFX/UI/open.wav";

class AudioClipCacheTest : public ServicesFixture {};

TEST_F(AudioClipCacheTest, TypesHoldTheirOwnReferenceOnASharedLoader) {
    Engine::AudioClip* clip = AudioFactory::CreateAudioClipSync(kClick, AudioType::SFX);
    ASSERT_NE(clip, nullptr);
    const Quern::LoaderBase* loader = AudioFactory::Entry(AudioType::SFX, kClick);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->RefCount, 1);
    // A repeated request under the same type finds its entry and adds no reference.
    EXPECT_EQ(AudioFactory::CreateAudioClipSync(kClick, AudioType::SFX), clip);
    EXPECT_EQ(loader->RefCount, 1);
    EXPECT_EQ(AudioFactory::CreateAudioClipSync(kClick, AudioType::UISfx), clip);
    EXPECT_EQ(AudioFactory::Entry(AudioType::UISfx, kClick), loader);
    // The second type brings the count to 2: one reference for each entry, however often it is
    // requested.
    EXPECT_EQ(loader->RefCount, 2);

    AudioFactory::CreateAudioClipSync(kOpen, AudioType::Music);
    AudioFactory::ReleaseAudioByType(AudioType::Music);
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::Music), 0);
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::SFX), 1);

    // Releasing by path covers both types at once, taking the count from 2 to 0.
    AudioFactory::ReleaseAudio(kClick);
    EXPECT_EQ(loader->RefCount, 0);
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::UISfx), 0);
    AudioFactory::ReleaseAudio(kClick); // nothing left: nothing happens

    // A value outside the known types throws instead of gaining a cache of its own.
    EXPECT_THROW(AudioFactory::CreateAudioClipSync(kClick, static_cast<AudioType>(5)), std::out_of_range);

    // Cleaning empties every type's map and keeps the maps.
    AudioFactory::CreateAudioClipSync(kOpen, AudioType::SFX);
    const Quern::LoaderBase* open = AudioFactory::Entry(AudioType::SFX, kOpen);
    AudioFactory::CreateAudioClipSync(kOpen, AudioType::Noise);
    AudioFactory::CleanAllAudio();
    EXPECT_EQ(open->RefCount, 0);
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::SFX), 0);
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::Noise), 0);
    // Loading again after the cleaning works because the type's map is still there, only empty.
    EXPECT_NE(AudioFactory::CreateAudioClipSync(kOpen, AudioType::Noise), nullptr);
}

TEST_F(AudioClipCacheTest, TwoAsynchronousRequestsLeaveOneReference) {
    int calls = 0;
    auto count = [&calls](Engine::AudioClip* clip) {
        EXPECT_NE(clip, nullptr);
        ++calls;
    };
    AudioFactory::CreateAudioClipAsync(kOpen, count, AudioType::SFX);
    // This request is made before any frame has run, so the first one has not finished and there
    // is no entry to share yet.
    AudioFactory::CreateAudioClipAsync(kOpen, count, AudioType::SFX);
    // The wait ends as soon as both callbacks have come and gives up after 10 frames, so a lost
    // callback fails the check below instead of hanging.
    for (int i = 0; i < 10 && calls < 2; ++i) {
        Frames(1);
    }
    EXPECT_EQ(calls, 2);
    const Quern::LoaderBase* loader = AudioFactory::Entry(AudioType::SFX, kOpen);
    ASSERT_NE(loader, nullptr);
    // Both callers are served, but the entry keeps one reference, so a single release below brings
    // it to 0.
    EXPECT_EQ(loader->RefCount, 1);

    // A cached path calls back before the request returns.
    AudioFactory::CreateAudioClipAsync(kOpen, count, AudioType::SFX);
    EXPECT_EQ(calls, 3);
    AudioFactory::ReleaseAudio(kOpen);
    EXPECT_EQ(loader->RefCount, 0);

    // A file that does not decode is not cached and does not call back.
    AudioFactory::CreateAudioClipAsync("Audios/SFX/UI/broken.wav", count, AudioType::SFX);
    Frames(5);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::SFX), 0);
}

} // namespace
