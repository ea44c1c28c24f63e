/*
 * Checks the playback state of a source, meaning its position, pitch, and whether it plays, rather
 * than the sound it makes. `AudioOutput::Mix` serves as the clock: a test sets the source up,
 * mixes a known number of seconds and compares the position in the clip with the time that should
 * have passed.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

// A 2 s clip at 1000 Hz on one source.
class AudioSourceTest : public EngineFixture {
protected:
    // The base set-up runs first, before the object and its source are created.
    void SetUp() override {
        EngineFixture::SetUp();
        clip = Engine::AudioClip::Create("tone", 2000, 1, 1000, false);
        source = &Engine::GameObject::Create("speaker").AddComponent<Engine::AudioSource>();
        source->clip = clip;
    }
    std::shared_ptr<Engine::AudioClip> clip;
    Engine::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PitchSpeedsPlaybackAndSeeksStayInsideTheClip) {
    // Position after 0.5 s is 0.5 times the clamped pitch: 5 becomes 3 and gives 1.5 s, while -1
    // becomes 0 and stays at the start.
    const struct {
        float pitch;
        float expected; // pitch after clamping
        float timeAfterHalfASecond;
    } cases[] = {{2, 2, 1}, {0.5f, 0.5f, 0.25f}, {5, 3, 1.5f}, {-1, 0, 0}};
    for (const auto& c : cases) {
        source->SetPitch(c.pitch);
        EXPECT_FLOAT_EQ(source->Pitch(), c.expected) << c.pitch;
        // Playing again starts from the beginning; otherwise the second row would read 1.25 s
        // instead of 0.25 s.
        source->Play();
        Engine::AudioOutput::Mix(0.5f);
        EXPECT_FLOAT_EQ(source->Time(), c.timeAfterHalfASecond) << c.pitch;
    }
    source->SetPitch(2);
    source->PlayDelayed(1);
    // At double speed the 1 s delay would be over after 0.5 s and the position would read 0.5
    // here. The next mix reaches 1.25 s, which is 0.25 s past the delay, and pitch 2 makes that
    // 0.5 s of clip.
    Engine::AudioOutput::Mix(0.75f);
    EXPECT_FLOAT_EQ(source->Time(), 0); // the delay does not run faster
    Engine::AudioOutput::Mix(0.5f);
    EXPECT_FLOAT_EQ(source->Time(), 0.5f);
    source->SetPitch(1);

    source->SetTimeSamples(1500);
    EXPECT_FLOAT_EQ(source->Time(), 1.5f);
    EXPECT_EQ(source->TimeSamples(), 1500);
    // Seeks past either end are clamped to it: 9 becomes the 2 s length and -1 becomes 0.
    source->SetTime(9);
    EXPECT_FLOAT_EQ(source->Time(), 2);
    source->SetTime(-1);
    EXPECT_FLOAT_EQ(source->Time(), 0);
    Engine::AudioOutput::Mix(2.5f); // not looping: ends after its length
    EXPECT_FALSE(source->IsPlaying());

    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->IsPlaying()); // nothing without a clip
    // Without a clip a seek leaves the position at 0.
    source->SetTime(1);
    EXPECT_EQ(source->TimeSamples(), 0);
}

TEST_F(AudioSourceTest, ListenerVolumeIsClampedAndADisabledSourceStops) {
    Engine::AudioListener::SetVolume(1.5f);
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 1);
    Engine::AudioListener::SetVolume(-2);
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 0);
    // The volume is not tied to one source, so it is put back to full.
    Engine::AudioListener::SetVolume(1);

    source->mute = true;
    source->Play();
    EXPECT_TRUE(source->IsPlaying()); // muted sources still play, silently
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    // A disabled source also refuses one-shots.
    source->PlayOneShot(clip.get());
    EXPECT_EQ(source->OneShotCount(), 0);
}

TEST_F(AudioSourceTest, DopplerShiftsOnlyWhenItsLevelIsSet) {
    // A 3D source moving away at a tenth of the speed of sound for one second of 1/30 s steps.
    const struct {
        float dopplerLevel;
        float time;
    } cases[] = {{0, 1}, {1, 343.0f / (343.0f + 34.3f)}};
    for (const auto& c : cases) {
        source->spatialBlend = 1;
        source->dopplerLevel = c.dopplerLevel;
        source->loop = true;
        Engine::Transform& t = source->GetGameObject().GetTransform();
        // Puts the source back at 10 m, since the previous row left it at 44.3 m.
        t.SetPosition({0, 0, 10});
        source->Play();
        Engine::AudioOutput::Mix(1.0 / 30); // the first step has no earlier distance
        for (int step = 0; step < 30; ++step) {
            t.SetPosition({0, 0, 10 + 34.3f * static_cast<float>(step + 1) / 30});
            Engine::AudioOutput::Mix(1.0 / 30);
        }
        // The first step runs at normal speed and adds 1/30 s. The 30 moving steps then cover 1 s
        // of clip without Doppler, or 343 / 377.3 = 0.909 s with it.
        EXPECT_NEAR(source->Time(), 1.0f / 30 + c.time, 2e-3) << c.dopplerLevel;
    }
}

} // namespace
