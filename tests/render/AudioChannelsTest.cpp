/*
 * Checks playback through the hub by starting sounds, advancing a fixed clock of 30 frames a
 * second and reading the sources' position, volume, clip and event log. The early tests drive a
 * source directly, and the later ones go through the hub, which adds base volumes, priorities,
 * weighted groups, fades and clip release. Loading is synchronous, so a clip is in place when a
 * play call returns and frame counts measure playback alone. The last test reaches the same hub
 * state through Lua.
 */
#include "engine/audio/AudioListener.h"
#include "kits/Tween.h"
#include "support/BoundLuaState.h"
#include "support/ServicesFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using BrixFramework::AudioFactory;
using BrixFramework::AudioHub;
using BrixFramework::AudioType;
using Kind = Engine::AudioEvent::Kind;

constexpr const char* kAlarm = "Audios/SFX/UI/alarm.wav"; // 2 s
constexpr const char* kClick = "Audios/SFX/UI/click.wav"; // 0.5 s
constexpr const char* kOpen = "Audios/SFX/UI/open.wav";   // 1 s

// The hub with its built-in sources, sounds loaded synchronously.
class AudioChannelsTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        AudioHub::Init("Audios/missing-root.prefab");
        AudioHub::LoadAudioSync = true;
    }
    void TearDown() override {
        // A test may end in the middle of a fade, so the tweens stop before the base fixture takes
        // down what they act on.
        Kits::Tween::KillAll();
        ServicesFixture::TearDown();
    }
    static Engine::AudioSource& Music() { return *AudioHub::Instance().MusicSource; }
    static Engine::AudioSource& Voice() { return *AudioHub::Instance().VoiceSource; }
    static std::string MusicClip() { return Music().clip ? Music().clip->Name() : ""; }
};

TEST_F(AudioChannelsTest, ClipsEndAfterTheirLengthPauseHoldsAndStopCutsOneShots) {
    Engine::AudioSource& s = *AudioHub::Instance().SFXSource;
    s.clip = AudioFactory::CreateAudioClipSync(kAlarm, AudioType::SFX);
    ASSERT_TRUE(s.clip);
    EXPECT_EQ(s.clip->Channels(), 1);
    EXPECT_EQ(s.clip->Frequency(), 8000);
    s.Play();
    // 59 frames are about 1.97 s, just short of the clip's 2 s; two more make about 2.03 s.
    Frames(59);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.TimeSamples(), static_cast<std::int64_t>(s.Time() * 8000));
    Frames(2); // past 2 s on the fixed clock
    EXPECT_FALSE(s.IsPlaying());

    s.Play();
    Frames(15);
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    // The position stays at the 0.5 s reached in 15 frames, although two more seconds pass on the
    // clock.
    Frames(60);
    EXPECT_NEAR(s.Time(), 0.5f, 1e-3);
    s.UnPause();
    EXPECT_TRUE(s.IsPlaying());
    // Pausing the listener also holds the position, but unlike Pause it leaves the source
    // reporting that it plays.
    Engine::AudioListener::SetPaused(true);
    Frames(30);
    Engine::AudioListener::SetPaused(false);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.5f, 1e-3);

    // One-shots count as playing, and Stop ends them with the clip.
    s.Stop();
    s.PlayOneShot(AudioFactory::CreateAudioClipSync(kClick, AudioType::SFX), 0.5f);
    EXPECT_TRUE(s.IsPlaying());
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.OneShotCount(), 0);

    // Volumes are clamped to the range 0 to 1.
    s.SetVolume(3);
    EXPECT_FLOAT_EQ(s.Volume(), 1);
    s.SetVolume(-1);
    EXPECT_FLOAT_EQ(s.Volume(), 0);

    std::vector<Kind> kinds;
    for (const auto& e : s.Events()) {
        kinds.push_back(e.kind);
    }
    // The listener's pause leaves no event on the source, and the two SetVolume calls leave one
    // between them. Index 6, read below, is the one-shot with its own volume of 0.5.
    const std::vector<Kind> expected = {Kind::Play, Kind::End,         Kind::Play, Kind::Pause, Kind::UnPause,
                                        Kind::Stop, Kind::PlayOneShot, Kind::Stop, Kind::Volume};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(s.Events()[6].clip, kClick);
    EXPECT_FLOAT_EQ(s.Events()[6].value, 0.5f);
}

TEST_F(AudioChannelsTest, DelayedPlayStartsAfterItsDelay) {
    Engine::AudioSource& s = *AudioHub::Instance().SFXSource;
    s.clip = AudioFactory::CreateAudioClipSync(kClick, AudioType::SFX);
    s.PlayDelayed(1);
    Frames(30);
    // The source counts as playing during the delay while its position stays at 0.
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0, 1e-3);
    Frames(16);
    EXPECT_FALSE(s.IsPlaying()); // 1 s of delay and 0.5 s of clip
}

TEST_F(AudioChannelsTest, LoopingChannelsReleaseTheOldClipOnlyWhenPlayingAndTheVolumeRule) {
    AudioHub::SetBaseVolume(AudioType::Music, 0.8f);
    AudioHub::SetBaseVolume(AudioType::Music, 5); // ignored
    // The result is base volume times argument: 0.8 x 0.5 = 0.4, which also shows that the base of
    // 5 was not taken.
    AudioHub::PlayMusicByPath(kAlarm, 0.5f);
    EXPECT_FLOAT_EQ(Music().Volume(), 0.4f);
    EXPECT_TRUE(Music().loop);
    Frames(90);
    EXPECT_TRUE(AudioHub::HasMusic());

    // The same path restarts and releases nothing.
    AudioHub::PlayMusicByPath(kAlarm, -1);
    EXPECT_FLOAT_EQ(Music().Time(), 0);
    EXPECT_FLOAT_EQ(Music().Volume(), 0.4f);
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::Music), 1);

    // Paused: a new path releases nothing.
    AudioHub::PauseAudio(AudioType::Music);
    AudioHub::PlayMusicByPath(kOpen, 1);
    // The alarm stays cached beside the new clip because the source was paused when the path
    // changed.
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::Music), 2);
    EXPECT_FLOAT_EQ(Music().Volume(), 0.8f);

    // Playing: a new path releases the old one.
    AudioHub::PlayMusicByPath(kClick, 1);
    // The open sound is released and the click added, so the count stays at 2: the alarm from
    // before the pause and the click.
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::Music), 2);
    EXPECT_EQ(AudioHub::Instance().CurrentMusicPath, kClick);

    AudioHub::SetBaseVolume(AudioType::Noise, 0.6f);
    AudioHub::PlayFloorNoiseByPath(kOpen, 0.5f);
    EXPECT_FLOAT_EQ(AudioHub::Instance().NoiseSource->Volume(), 0.3f);

    AudioHub::StopMusic();
    EXPECT_FALSE(AudioHub::HasMusic());
    EXPECT_EQ(AudioHub::Instance().CurrentMusicPath, "");
    // Stopping releases the current click only; the alarm kept since the pause is still cached.
    EXPECT_EQ(AudioFactory::CachedCount(AudioType::Music), 1);
}

TEST_F(AudioChannelsTest, VoicePriorityAndStopKeepsTheStoredPriority) {
    AudioHub::PlayVoiceByPath(kAlarm, 3, 1);
    // Priority 2 is below the playing 3, so this request is dropped.
    AudioHub::PlayVoiceByPath(kClick, 2, 1);
    EXPECT_EQ(Voice().clip->Name(), kAlarm);
    AudioHub::StopVoice();
    EXPECT_EQ(AudioHub::Instance().VoiceProp, 3);
    // The stored 3 does not block priority 1 here, since priorities are compared only against a
    // voice that is playing.
    AudioHub::PlayVoiceByPath(kClick, 1, 1);
    EXPECT_EQ(Voice().clip->Name(), kClick);
    EXPECT_EQ(AudioHub::Instance().VoiceProp, 1);
}

TEST_F(AudioChannelsTest, GroupsChooseByWeightWithStrictSelection) {
    // With weights 0 and 5 the first clip can never be drawn. In the second group an empty weight
    // counts as zero, so the total is 0 and the draw gives an empty path. The third group has more
    // weights than clips.
    AudioHub::initAudioGroups(1, {kAlarm, kClick}, {"0", "5"});
    AudioHub::initAudioGroups(2, {kAlarm, kClick}, {"", "0"});
    AudioHub::initAudioGroups(3, {kAlarm}, {"1", "1"});
    // This is a reference to the live dictionary, so the checks after the failed registrations see
    // its current content.
    const auto& groups = AudioHub::Instance().audioGroupDict;
    EXPECT_EQ(groups.at(1).weights, (std::vector<std::int32_t>{0, 5}));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(groups.at(1).getRandomAudioPath(), kClick);
        EXPECT_EQ(groups.at(2).getRandomAudioPath(), "");
    }
    int seenEmpty = 0;
    // Both weights are 1, so 40 draws are enough to expect each outcome at least once; the bounds
    // check that both occur, not their exact shares.
    for (int i = 0; i < 40; ++i) {
        seenEmpty += groups.at(3).getRandomAudioPath().empty() ? 1 : 0;
    }
    EXPECT_GT(seenEmpty, 0); // the weight without a clip
    EXPECT_LT(seenEmpty, 40);

    // A group number can be registered once. The refused call leaves the first group's clips as
    // they were, and an unreadable weight leaves no half-built group behind.
    EXPECT_THROW(AudioHub::initAudioGroups(1, {kOpen}, {"1"}), std::invalid_argument);
    EXPECT_EQ(groups.at(1).clips.front(), kAlarm);
    EXPECT_THROW(AudioHub::initAudioGroups(4, {kOpen}, {"x"}), std::invalid_argument);
    EXPECT_FALSE(groups.contains(4));

    Engine::AudioSource& sfx = *AudioHub::Instance().SFXSource;
    // None of these three calls makes a sound: group 2 draws an empty path, and the indexes 2 and
    // -1 lie outside a group of two clips.
    AudioHub::randomPlayInAudioGroup(2);
    AudioHub::playAudioGroupByIndex(1, 2);
    AudioHub::playAudioGroupByIndex(1, -1);
    EXPECT_EQ(sfx.OneShotCount(), 0);
    AudioHub::playAudioGroupByIndex(1, 0);
    AudioHub::randomPlayInAudioGroup(1);
    // No frame has run since the two valid calls, so both one-shots are still counted.
    EXPECT_EQ(sfx.OneShotCount(), 2);
}

TEST_F(AudioChannelsTest, FadesRefuseBadEasesAndKeepTheRunningFade) {
    Music().SetVolume(1);
    // The arguments are duration, target volume, ease and source: from 1 to 0 in one second, which
    // is 0.5 after 15 frames.
    AudioHub::FadeInMusic(1, 0, 1, &Music());
    Frames(15);
    const float halfway = Music().Volume();
    EXPECT_NEAR(halfway, 0.5f, 0.05f);
    // Eases 0 and 32 and a null source are each refused before the running fade is touched. It
    // therefore reaches 0 after 31 frames in total.
    AudioHub::FadeInMusic(1, 1, 0, &Music());
    AudioHub::SwitchMusic(kOpen, 1, 0, 1, 1, 32);
    AudioHub::FadeInMusic(1, 1, 1, nullptr);
    Frames(16);
    EXPECT_FLOAT_EQ(Music().Volume(), 0);

    // A duration this close to zero sets a fade-in's volume within the call, while the fade-out
    // below still needs one frame to take effect.
    AudioHub::FadeInMusic(0.00005f, 0.7f, 1, &Music());
    EXPECT_FLOAT_EQ(Music().Volume(), 0.7f);
    AudioHub::FadeOutMusic(0.00005f, 0.2f, 1, &Music());
    EXPECT_FLOAT_EQ(Music().Volume(), 0.7f);
    Frames(1);
    EXPECT_FLOAT_EQ(Music().Volume(), 0.2f);
    // Music fades and noise fades are held in separate sequences, so this test leaves the noise
    // one empty.
    EXPECT_TRUE(AudioHub::Instance().fadeSeq);
    EXPECT_FALSE(AudioHub::Instance().fadeNoiseSeq);
}

TEST_F(AudioChannelsTest, SwitchesFadeOutStartTheClipAndASecondSwitchKillsTheFirst) {
    AudioHub::PlayMusicByPath(kAlarm, 1);
    // The volume falls to 0.2 in one second, then the new clip starts and rises to 0.9 in another.
    AudioHub::SwitchMusic(kOpen, 1, 0.2f, 1, 0.9f, 1);
    Frames(15);
    AudioHub::SwitchMusic(kClick, 1, 0.2f, 1, 0.9f, 1); // kills the first before it starts its clip
    // The second switch has its own full second of fade-out, counted from its call, so its clip
    // starts around frame 30.
    Frames(31);
    EXPECT_EQ(MusicClip(), kClick);
    EXPECT_NEAR(Music().Volume(), 0.2f, 0.05f); // started at the faded volume
    Frames(31);
    EXPECT_FLOAT_EQ(Music().Volume(), 0.9f);
    // The event log would show the first switch's clip even if it had played only briefly.
    for (const auto& e : Music().Events()) {
        EXPECT_NE(e.clip, kOpen);
    }

    // To the playing path: only the fade-in, no restart.
    Frames(5);
    const float time = Music().Time();
    AudioHub::SwitchMusic(kClick, 1, 0, 0.5f, 0.3f, 1);
    EXPECT_GE(Music().Time(), time);
    // The fade-in takes 0.5 s, or 15 frames; the one-second fade-out is skipped.
    Frames(16);
    EXPECT_FLOAT_EQ(Music().Volume(), 0.3f);

    // fadeOut 0 on the noise source starts at once and leaves the music.
    AudioHub::SwitchFloorNoise(kOpen, 0, 0, 0, 0.5f, 1);
    EXPECT_EQ(AudioHub::Instance().NoiseSource->clip->Name(), kOpen);
    EXPECT_FLOAT_EQ(AudioHub::Instance().NoiseSource->Volume(), 0.5f);
    EXPECT_TRUE(AudioHub::HasMusic());
}

TEST_F(AudioChannelsTest, ADamagedClipFileReportsNoClipAndPlaysNothing) {
    EXPECT_EQ(AudioFactory::CreateAudioClipSync("Audios/SFX/UI/broken.wav", AudioType::Music), nullptr);
    // The hub stores no path for a clip that failed to load, so its state still says that there is
    // no music.
    AudioHub::PlayMusicByPath("Audios/SFX/UI/broken.wav", 1);
    EXPECT_FALSE(AudioHub::HasMusic());
    EXPECT_EQ(AudioHub::Instance().CurrentMusicPath, "");
}

TEST_F(AudioChannelsTest, ScriptsRegisterGroupsAndSwitchMusic) {
    BoundLuaState lua;
    // With both fade times at 0 the switch completes inside the script, so the clip can be checked
    // without running a frame.
    lua.Lua("local H = BrixFramework.AudioHub\n"
            "H.initAudioGroups(7, {'Audios/SFX/UI/click.wav'}, {'3'})\n"
            "H.randomPlayInAudioGroup(7)\n"
            "H.PlayMusicByPath('Audios/SFX/UI/alarm.wav', 1)\n"
            "H.SwitchMusic('Audios/SFX/UI/open.wav', 0, 0, 0, 0.5, 1)");
    EXPECT_EQ(AudioHub::Instance().audioGroupDict.at(7).totalWeight, 3);
    EXPECT_EQ(AudioHub::Instance().SFXSource->OneShotCount(), 1);
    EXPECT_EQ(MusicClip(), kOpen);
    EXPECT_EQ(lua.Lua("return tostring(BrixFramework.AudioHub.HasMusic())"), "true");
    EXPECT_EQ(
        lua.Lua("local c = BrixFramework.AudioFactory.CreateAudioClipSync('Audios/SFX/UI/alarm.wav', 0)\n"
                "return c.name .. ' ' .. c.length .. ' ' .. c.channels .. ' ' .. c.frequency"),
        "Audios/SFX/UI/alarm.wav 2 1 8000");
    // The weights 0 and 4 make the draw certain, and the clip names are never loaded.
    EXPECT_EQ(lua.Lua("local g = BrixFramework.AudioGroup.New({'a.wav', 'b.wav'}, {'0', '4'})\n"
                      "return g.totalWeight .. ' ' .. g:getRandomAudioPath()"),
              "4 b.wav");
    // The exception from C++ arrives in Lua as an error that pcall can catch. Group 7 exists from
    // the first script, so its number is refused even with empty lists.
    EXPECT_NE(lua.Lua("local ok, e = pcall(BrixFramework.AudioHub.initAudioGroups, 7, {}, {})\n"
                      "return tostring(e)")
                  .find("already registered"),
              std::string::npos);
}

} // namespace
