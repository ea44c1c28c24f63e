/*
 * Plays generated clips, mixes a stretch of time and measures the captured samples, either as an
 * RMS level over a window or frame by frame. A test sets up its sources, calls `MixFor`, and uses
 * the returned frame index as the origin of its windows. At the capture rate 0.1 s is 4800 frames,
 * which is where the window ends come from. Changes made to a source that is already sounding are
 * measured only from `kSettled` onwards.
 */
#include "AudioMixFixture.h"
#include "engine/assets/AudioMixer.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace {

using AudioMixTest = AudioMixFixture;

constexpr double kSineRms = 0.70710678; // of a full-scale sine
// OpenAL moves a changed gain or direction over the first 2048 frames it mixes next: levels are read after.
constexpr size_t kSettled = 2400;

TEST_F(AudioMixTest, TwoDimensionalSourcesPlayAtTheirGainOnBothChannels) {
    // The expected level is source volume times listener volume times the RMS of a full sine: 0.5
    // * 1 * 0.7071 = 0.3536 in the first row. Mute gives 0 whatever the volumes are.
    const struct {
        float volume;
        bool mute;
        float listenerVolume;
        double rms;
    } cases[] = {{0.5f, false, 1, 0.5 * kSineRms}, {1, false, 0.25f, 0.25 * kSineRms}, {1, true, 1, 0}};
    for (const auto& c : cases) {
        Engine::AudioSource& source = Source(Tone());
        source.SetVolume(c.volume);
        source.mute = c.mute;
        Engine::AudioListener::SetVolume(c.listenerVolume);
        source.Play();
        // The window can begin at the first frame because the gains are set before this new source
        // starts, so there is no earlier level to move away from.
        const size_t start = MixFor(0.1);
        EXPECT_NEAR(Rms(start, start + 4800, 0), c.rms, 1e-4) << c.volume << " " << c.mute;
        EXPECT_NEAR(Rms(start, start + 4800, 1), c.rms, 1e-4) << c.volume << " " << c.mute;
        // The tone lasts 1 s and only 0.1 s has been mixed, so without this it would sound on into
        // the next row.
        source.Stop();
    }
    // The listener volume is set by a static call and outlasts the loop. At 1 it cannot be what
    // makes the next stretch silent.
    Engine::AudioListener::SetVolume(1);
    const size_t after = MixFor(0.05);
    EXPECT_EQ(Rms(after, Captured()), 0); // stopped sources leave silence
}

TEST_F(AudioMixTest, MixerGroupVolumesAndMutesActDownToTheMaster) {
    std::vector<std::shared_ptr<Engine::Asset>> groups;
    auto mixer = Engine::AudioMixer::FromJson(
        nlohmann::json::parse(R"({"groups": ["Master", "Master/SFX", {"path": "Master/SFX/UI", "volume": 0}],
                                  "parameters": {"UIVolume": 0, "SFXVolume": 0}})"),
        groups);
    ASSERT_TRUE(mixer);
    Engine::AudioMixerGroup* ui = mixer->FindGroup("Master/SFX/UI");
    Engine::AudioMixerGroup* sfx = mixer->FindGroup("Master/SFX");
    // The parent follows from the path: "Master/SFX" is above "Master/SFX/UI".
    ASSERT_EQ(ui->Parent(), sfx);
    Engine::AudioSource& source = Source(Tone(2));
    source.outputAudioMixerGroup = ui;
    // One source sounds through the whole table, so the rows change the level of a playing voice.
    source.loop = true;
    source.Play();
    // About -6.02 dB, the decibel value of an amplitude of 0.5. Decibels add along the group path,
    // so half on both groups gives 0.5 * 0.5 = 0.25.
    const auto half = static_cast<float>(20 * std::log10(0.5));
    const struct {
        float ui;
        float sfx; // decibels of the exposed volumes
        bool muteSfx;
        double amplitude;
    } cases[] = {{0, 0, false, 1},
                 {half, 0, false, 0.5},
                 {half, half, false, 0.25},
                 {0, 0, true, 0},
                 {-80, 0, false, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(mixer->SetFloat("UIVolume", c.ui));
        ASSERT_TRUE(mixer->SetFloat("SFXVolume", c.sfx));
        sfx->SetMute(c.muteSfx);
        const size_t start = MixFor(0.1);
        // For the -80 dB row, a plain conversion gives a factor of 0.0001 and an RMS of about
        // 0.00007. That is within the tolerance, so the row accepts it as well as exact silence.
        EXPECT_NEAR(Rms(start + kSettled, start + 4800), c.amplitude * kSineRms, 1e-4)
            << c.ui << " " << c.sfx;
    }
    // The last row left the parameter at -80; clearing it brings the group volume back to 0.
    EXPECT_TRUE(mixer->ClearFloat("UIVolume"));
    EXPECT_EQ(ui->Volume(), 0);
}

TEST_F(AudioMixTest, PauseSilencesAndUnPauseGoesOnFromTheSameSample) {
    // Frame i of the clip holds (i + 1) / 100000, so each mixed sample names its clip frame.
    Engine::AudioSource& source = Source(Clip("ramp", 1, [](int i) { return (i + 1) / 100000.0f; }));
    source.Play();
    MixFor(0.05);
    // Index of the first frame mixed after the pause, so `paused - 1` is the last one heard before
    // it.
    const size_t paused = Captured();
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    const std::int64_t at = source.TimeSamples();
    MixFor(0.05);
    EXPECT_EQ(Rms(paused, Captured()), 0);
    EXPECT_EQ(source.TimeSamples(), at);
    source.UnPause();
    const size_t resumed = MixFor(0.05);
    // With 2400 frames played, the last one heard is clip frame 2399, which holds 2400 / 100000,
    // and the first after the pause is frame 2400, which holds 2401 / 100000. A skipped or
    // repeated frame would break one of the two checks.
    EXPECT_FLOAT_EQ(At(paused - 1) * 100000, static_cast<float>(at));
    EXPECT_FLOAT_EQ(At(resumed) * 100000, static_cast<float>(at + 1));
    EXPECT_EQ(source.TimeSamples(), at + 2400);
}

TEST_F(AudioMixTest, LoopedClipsLoopWithoutAGap) {
    // 10 ms holds 10 whole periods, so the looped sound is the unbroken sine.
    for (bool stream : {false, true}) {
        Engine::AudioSource& source = Source(Tone(0.01, stream));
        source.loop = true;
        source.Play();
        // 0.25 s is 12000 frames, or 25 rounds of the 480-frame clip.
        const size_t start = MixFor(0.25);
        float worst = 0;
        for (size_t f = 0; f < 12000; ++f) {
            // Keeps the largest deviation from the ideal sine. One lost or doubled frame at a seam
            // would shift the wave by 1/48 of a period, an error of up to about 0.13.
            worst = std::max(worst, std::abs(At(start + f) - Sine(static_cast<int>(f))));
        }
        EXPECT_LT(worst, 1e-5f) << (stream ? "streamed" : "decoded");
        EXPECT_TRUE(source.IsPlaying());
        source.Stop();
    }
}

TEST_F(AudioMixTest, DelayedAndScheduledPlayStartToTheSample) {
    Engine::AudioSource& delayed = Source(Clip("one", 0.1, [](int) { return 1.0f; }));
    delayed.PlayDelayed(0.01f);
    // A source waiting out its delay already counts as playing.
    EXPECT_TRUE(delayed.IsPlaying());
    const size_t start = MixFor(0.05);
    // 0.01 s is 480 frames, so frame 479 is the last silent one and 480 the first of the clip.
    EXPECT_EQ(At(start + 479), 0);
    EXPECT_EQ(At(start + 480), 1);
    delayed.Stop();

    Engine::AudioSource& scheduled = Source(Clip("one", 0.1, [](int) { return 1.0f; }));
    const double when = Engine::AudioOutput::DspTime() + 0.125;
    scheduled.PlayScheduled(when);
    const size_t from = MixFor(0.2);
    // `when * kRate` is a frame on the output clock; subtracting `from` turns it into an offset in
    // this mix. This relies on the clock and the captured frames counting from the same start.
    const auto due = static_cast<size_t>(when * kRate) - from;
    EXPECT_EQ(At(from + due - 1), 0);
    EXPECT_EQ(At(from + due), 1);
}

TEST_F(AudioMixTest, ThreeDimensionalSourcesPanTowardsTheirSideAndFadeWithDistance) {
    auto& listener = Engine::GameObject::Create("ears").AddComponent<Engine::AudioListener>();
    Engine::AudioSource& source = Source(Tone(2));
    source.spatialBlend = 1;
    source.loop = true;
    source.GetGameObject().GetTransform().SetPosition({-2, 0, 0});
    source.Play();
    size_t start = MixFor(0.1);
    const double left = Rms(start, start + 4800, 0);
    const double right = Rms(start, start + 4800, 1);
    // The source is 2 m to the left of a listener at the origin.
    EXPECT_GT(left, 4 * right);

    // Twice as far: half the level (1/distance past the 1 m minimum).
    source.GetGameObject().GetTransform().SetPosition({-4, 0, 0});
    start = MixFor(0.1);
    // The level goes from 1/2 at 2 m to 1/4 at 4 m, hence the ratio of 0.5.
    EXPECT_NEAR(Rms(start + kSettled, start + 4800, 0) / left, 0.5, 0.01);

    // The listener turned round hears it on the right.
    listener.GetGameObject().GetTransform().SetEulerAngles({0, 180, 0});
    start = MixFor(0.1);
    EXPECT_GT(Rms(start + kSettled, start + 4800, 1), 4 * Rms(start + kSettled, start + 4800, 0));

    // Linear rolloff reaches silence at the maximum distance.
    source.rolloffMode = Engine::AudioRolloffMode::Linear;
    // The source is still 4 m away, exactly at the new maximum. The right channel is read because
    // the listener is still turned round.
    source.maxDistance = 4;
    start = MixFor(0.1);
    EXPECT_LT(Rms(start + kSettled, start + 4800, 1), 1e-4);
}

TEST_F(AudioMixTest, OneShotsOverlap) {
    // The source needs no clip of its own: one-shots bring theirs. The local `tone` keeps that
    // clip alive while its raw pointer is in use.
    Engine::AudioSource& source = Source(nullptr);
    auto tone = Tone(0.2);
    source.SetVolume(0.5f);
    source.PlayOneShot(tone.get(), 0.5f);
    const size_t first = MixFor(0.1);
    // The first shot is halfway through its 0.2 s, so the three windows hold the first alone,
    // both, and the second alone. The shift of 0.1 s is 100 whole periods, which keeps them in
    // phase. One shot has a gain of 0.5 * 0.5 = 0.25.
    source.PlayOneShot(tone.get(), 0.5f);
    EXPECT_EQ(source.OneShotCount(), 2);
    const size_t both = MixFor(0.1);
    const size_t second = MixFor(0.1);
    EXPECT_NEAR(Rms(first, first + 4800), 0.25 * kSineRms, 1e-4);
    EXPECT_NEAR(Rms(both, both + 4800), 0.5 * kSineRms, 1e-4); // in phase: the two add up
    EXPECT_NEAR(Rms(second, second + 4800), 0.25 * kSineRms, 1e-4);
    EXPECT_EQ(source.OneShotCount(), 0);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioMixTest, WhenVoicesRunOutTheLowestPriorityYields) {
    // Opens the device again with two voices in place of the default number from `SetUp`.
    UseLoopback(2);
    auto tone = Tone(1);
    Engine::AudioSource& important = Source(tone, "important");
    Engine::AudioSource& background = Source(tone, "background");
    Engine::AudioSource& newcomer = Source(tone, "newcomer");
    Engine::AudioSource& least = Source(tone, "least");
    important.priority = 10;
    background.priority = 200;
    newcomer.priority = 128;
    least.priority = 250;
    important.Play();
    background.Play();
    // Both voices are taken. A smaller number ranks higher, so 128 takes the voice of 200 and
    // leaves 10 alone.
    newcomer.Play();
    EXPECT_TRUE(important.IsPlaying());
    EXPECT_FALSE(background.IsPlaying());
    EXPECT_TRUE(newcomer.IsPlaying());
    least.Play(); // lower than every voice: it does not play
    EXPECT_FALSE(least.IsPlaying());
    EXPECT_TRUE(newcomer.IsPlaying());
    const size_t start = MixFor(0.1);
    EXPECT_NEAR(Rms(start, start + 4800), 2 * kSineRms, 1e-3); // two voices in phase
    EXPECT_EQ(Engine::AudioOutput::VoiceCount(), 2);
}

} // namespace
