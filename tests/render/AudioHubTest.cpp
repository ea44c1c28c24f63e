/*
 * Checks interface sounds played by path: which of two sounds wins by priority, how long each
 * lasts, and what loading and caching leave behind. The hub plays them on one source, which holds
 * a main clip and can layer one-shots over it. Frames advance a fixed clock of 30 to the second,
 * so frame counts stand for playing time. Tests that need a sound at once switch to synchronous
 * loading first; the asynchronous one polls frame by frame.
 */
#include "support/ServicesFixture.h"

#include <gtest/gtest.h>

namespace {

using BrixFramework::AudioFactory;
using BrixFramework::AudioHub;
using BrixFramework::AudioType;

constexpr const char* kAlarm = "Audios/SFX/UI/alarm.wav"; // 2 s
constexpr const char* kClick = "Audios/SFX/UI/click.wav"; // 0.5 s

class AudioHubTest : public ServicesFixture {
protected:
    // One-shots do not show here: a source with nothing but a one-shot running gives an empty
    // name.
    static std::string PlayingClip() {
        const Engine::AudioClip* clip = AudioHub::UISource().clip.Get();
        return clip != nullptr && AudioHub::UISource().IsClipPlaying() ? clip->Name() : "";
    }
};

// One row of the rule: an optional alarm, a pause in frames, a click, and the state expected right
// after the click is requested.
struct PriorityCase {
    const char* name;
    int first;        // priority of the alarm played first; -1 for none
    int framesAfter;  // frames run between the two sounds
    int second;       // priority of the click
    const char* clip; // clip playing afterwards ("" for none)
    int prop;         // stored priority afterwards
    int oneShots;
};

TEST_F(AudioHubTest, UISoundPriorityRule) {
    const PriorityCase cases[] = {
        {"silent source plays any priority", -1, 0, 1, kClick, 1, 0},
        {"lower priority is dropped while playing", 3, 1, 2, kAlarm, 3, 0},
        {"equal priority replaces", 3, 1, 3, kClick, 3, 0},
        {"higher priority replaces", 1, 1, 2, kClick, 2, 0},
        {"priority 0 plays over as a one-shot", 3, 1, 0, kAlarm, 3, 1},
        {"priority 0 leaves the stored priority", -1, 0, 0, "", 0, 1},
        {"after the sound has ended a lower priority plays", 3, 70, 1, kClick, 1, 0},
    };
    AudioHub::LoadAudioSync = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one hub, so the source and the stored priority are reset; otherwise a
        // sound from the previous row could block this one.
        AudioHub::UISource().Stop();
        AudioHub::Instance().UISFXProp = 0;
        if (c.first >= 0) {
            AudioHub::PlayUISfxByPath(kAlarm, c.first, 1.0f);
        }
        // In the last row 70 frames are about 2.33 s, longer than the 2 s alarm, so the stored 3
        // no longer blocks priority 1.
        Frames(c.framesAfter);
        AudioHub::PlayUISfxByPath(kClick, c.second, 1.0f);
        EXPECT_EQ(PlayingClip(), c.clip);
        EXPECT_EQ(AudioHub::Instance().UISFXProp, c.prop);
        EXPECT_EQ(AudioHub::UISource().OneShotCount(), c.oneShots);
    }
}

TEST_F(AudioHubTest, ReplacingRestartsAndSoundsEndAfterTheirLength) {
    AudioHub::LoadAudioSync = true;
    AudioHub::PlayUISfxByPath(kAlarm, 2, 0.25f);
    Frames(30);
    EXPECT_NEAR(AudioHub::UISource().Time(), 1.0f, 1e-3);
    // Equal priority replaces even the same sound, which puts the position back from 1 s to 0.
    AudioHub::PlayUISfxByPath(kAlarm, 2, 0.25f);
    EXPECT_FLOAT_EQ(AudioHub::UISource().Time(), 0);
    // The volume argument is not applied.
    EXPECT_FLOAT_EQ(AudioHub::UISource().Volume(), 1);

    // Priority 0 layers the click over the alarm, which keeps running from its restart.
    AudioHub::PlayUISfxByPath(kClick, 0, 1.0f);
    Frames(16); // just over the click's 0.5 s
    EXPECT_EQ(AudioHub::UISource().OneShotCount(), 0);
    EXPECT_TRUE(AudioHub::UISource().IsPlaying());
    // 16 and 45 frames make 61, about 2.03 s since the restart and just past the alarm's end.
    Frames(45);
    EXPECT_FALSE(AudioHub::UISource().IsPlaying());
    // Both paths are cached once each under the UI type.
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::UISfx), 2);
}

TEST_F(AudioHubTest, AsynchronousLoadPlaysWhenTheClipArrivesAndAMissingSoundPlaysNothing) {
    AudioHub::PlayUISfxByPath(kClick, 1, 1.0f);
    // Were the priority stored on request, this 5 would remain although nothing plays; the checks
    // below expect the click's 1.
    AudioHub::PlayUISfxByPath("Audios/SFX/UI/missing.wav", 5, 1.0f);
    for (int i = 0; i < 10 && PlayingClip().empty(); ++i) {
        Frames(1);
    }
    EXPECT_FALSE(PlayingClip().empty());
    EXPECT_EQ(AudioHub::Instance().UISFXProp, 1);
    // Further frames give the missing sound time to finish failing before the priority is read
    // again.
    Frames(5);
    EXPECT_EQ(AudioHub::Instance().UISFXProp, 1);
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::UISfx), 1);
}

TEST_F(AudioHubTest, SynchronousClipsAreNamedAfterTheirPathAndReleasedByPath) {
    Engine::AudioClip* clip = AudioFactory::CreateAudioClipSync(kClick, AudioType::SFX);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), kClick);
    EXPECT_NEAR(clip->Length(), 0.5f, 1e-4);
    // Both types hand out the same clip object, not a second copy of it.
    EXPECT_EQ(AudioFactory::CreateAudioClipSync(kClick, AudioType::UISfx), clip);
    EXPECT_EQ(AudioFactory::CreateAudioClipSync("Audios/SFX/UI/missing.wav", AudioType::SFX), nullptr);
    // The failed load left no entry, so the click is the only one counted.
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::SFX), 1);
    AudioFactory::ReleaseAudio(kClick);
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::SFX), 0);
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::UISfx), 0);
}

} // namespace
