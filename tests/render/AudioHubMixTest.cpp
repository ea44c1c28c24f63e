#include "kits/Tween.h"
#include "support/AudioCapture.h"
#include "support/ServicesFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using BrixFramework::AudioHub;
using BrixFramework::AudioType;

// The hub's built-in sources heard through the loopback device: the music source loops a 1 kHz sine.
class AudioHubMixTest : public ServicesFixture, public AudioCapture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        std::string error;
        ASSERT_TRUE(Open(Engine::AudioOutput::DefaultVoices, error)) << error;
        AudioHub::Init("Audios/missing-root.prefab");
        tone = Engine::AudioClip::Create("tone", kRate, 1, kRate, false, [](std::span<float> data) {
            for (size_t i = 0; i < data.size(); ++i) {
                data[i] = static_cast<float>(
                    std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(i) / kRate));
            }
        });
    }
    void TearDown() override {
        Kits::Tween::KillAll();
        ServicesFixture::TearDown();
    }
    // The level of the music over the last frame, as a share of the full-scale sine. OpenAL moves to a new
    // gain over 2048 frames, more than one frame's 1600: a sudden change is read a frame later.
    double LastFrameLevel() const { return Rms(Captured() - 1600, Captured()) / 0.70710678; }

    std::shared_ptr<Engine::AudioClip> tone;
};

TEST_F(AudioHubMixTest, FadesRampTheLevelOverTheirTimeAndVolumesAreHeard) {
    AudioHub::SetBaseVolume(AudioType::Music, 0.5f);
    AudioHub::PlayMusic(tone.get(), 1, "tone");
    Frames(3);
    EXPECT_NEAR(LastFrameLevel(), 0.5, 1e-3); // base volume x volume

    AudioHub::FadeOutMusic(0, 0, 1, AudioHub::GetAudioSource(AudioType::Music));
    Frames(2);
    EXPECT_LT(LastFrameLevel(), 1e-4);
    // A linear fade-in over one second: a quarter of the way after 0.25 s, half after 0.5 s, then full.
    AudioHub::FadeInMusic(1, 1, 1, AudioHub::GetAudioSource(AudioType::Music));
    const struct {
        int frames;
        double level;
    } steps[] = {{8, 0.25}, {7, 0.5}, {15, 1.0}, {5, 1.0}};
    for (const auto& s : steps) {
        Frames(s.frames);
        EXPECT_NEAR(LastFrameLevel(), s.level, 0.035) << s.frames;
    }
    AudioHub::SetSourceVolume(AudioType::Music, 0.5f);
    Frames(2);
    EXPECT_NEAR(LastFrameLevel(), 0.25, 1e-3);
    AudioHub::PauseAudio(AudioType::Music);
    Frames(2);
    EXPECT_LT(LastFrameLevel(), 1e-4);
}

} // namespace
