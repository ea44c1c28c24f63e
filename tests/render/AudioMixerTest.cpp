/*
 * Checks an audio mixer asset from its packed JSON form up to the audio sources that play through
 * it. The fixture writes two mixers and a root prefab as content; the tests then load them through
 * LoaderFactory or AudioHub and compare group paths. AudioHub is reached through static calls, so
 * each test that uses it starts with Init and reads the outcome back through GroupOf. Two tests
 * also go through Lua, to show that scripts reach the same hub and the same groups.
 */
#include "engine/assets/AudioMixer.h"

#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "support/BoundLuaState.h"
#include "support/ServicesFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using BrixFramework::AudioHub;
using BrixFramework::AudioType;

constexpr const char* kMixer = "Audios/Main.mixer";

// A packed mixer, a damaged one, and an audio root whose template routes its sources into the mixer.
class AudioMixerTest : public ServicesFixture {
protected:
    void WriteMoreContent(const std::filesystem::path& source) override {
        // MusicBox sits beside Music so that a search by plain text prefix would give itself away:
        // it would return Master/MusicBox for "Music".
        WriteText(source / kMixer, R"({"groups": ["Master", "Master/Music", "Master/Music/Battle",
                                        "Master/MusicBox", "Master/SFX", "Master/SFX/UI"],
                                       "parameters": {"MusicVolume": -6, "SFXVolume": 0}})");
        // The path Master is listed twice, and that alone makes the mixer fail to load.
        WriteText(source / "Audios/Broken.mixer", R"({"groups": ["Master", "Master"]})");
        // Builds one child object with an AudioSource. The text in "more" lands inside the
        // "fields" object, right after the group reference, so it must be empty or begin with a
        // comma.
        auto source_ = [](const char* name, const char* group, const char* more) {
            return std::string(R"({"name": ")") + name +
                   R"(", "components": [{"type": "AudioSource", "fields": {"outputAudioMixerGroup":)" +
                   R"( {"asset": "Audios/Main.mixer", "subAsset": ")" + group + "\"}" + more + "}}]}";
        };
        WriteText(source / "Audios/MixedRoot.prefab",
                  std::string(R"({"name": "MixedRoot", "children": [)") + source_("SFXSource", "SFX", "") +
                      "," + source_("UISFXSource", "UI", R"(, "priority": 10)") + "," +
                      source_("MusicSource", "Music", R"(, "loop": true, "volume": 0.5)") + "," +
                      source_("VoiceSource", "Master", R"(, "spatialBlend": 1)") + "," +
                      source_("NoiseSource", "Master", R"(, "loop": true)") + "]}");
    }
    // Gives the full path rather than the name, so groups at different depths can't be confused.
    // An empty string means that the source has no group.
    static std::string GroupOf(AudioType type) {
        const Engine::AudioMixerGroup* g = AudioHub::GetAudioSource(type)->outputAudioMixerGroup.Get();
        return g != nullptr ? g->Path() : "";
    }
};

TEST_F(AudioMixerTest, PackedMixerFindsGroupsByWholeSegmentsAndKeepsExposedParameters) {
    auto loader = Quern::LoaderFactory::LoadFile(kMixer, Quern::LoaderMode::Sync);
    auto* mixer = loader->ResultAs<Engine::AudioMixer>();
    ASSERT_NE(mixer, nullptr);
    ASSERT_EQ(mixer->Groups().size(), 6u);
    EXPECT_EQ(mixer->Groups()[5]->Name(), "UI");
    EXPECT_EQ(mixer->Groups()[5]->Mixer(), mixer);

    // A search matches a run of whole path segments and also returns everything below it. "SFX/UI"
    // therefore finds Master/SFX/UI without naming Master, while "Musi", a trailing slash and an
    // empty search find nothing.
    const struct {
        const char* search;
        std::vector<std::string> paths;
    } cases[] = {
        {"Music", {"Master/Music", "Master/Music/Battle"}},
        {"Master/SFX", {"Master/SFX", "Master/SFX/UI"}},
        {"SFX/UI", {"Master/SFX/UI"}},
        {"Master",
         {"Master", "Master/Music", "Master/Music/Battle", "Master/MusicBox", "Master/SFX", "Master/SFX/UI"}},
        {"Musi", {}},
        {"Music/", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> paths;
        for (const auto* g : mixer->FindMatchingGroups(c.search)) {
            paths.push_back(g->Path());
        }
        EXPECT_EQ(paths, c.paths) << c.search;
    }

    EXPECT_EQ(mixer->GetFloat("MusicVolume"), -6.0f);
    // SetFloat overrides the packed value and ClearFloat drops the override: -6 becomes -20 and
    // then -6 again.
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -20));
    EXPECT_EQ(mixer->GetFloat("MusicVolume"), -20.0f);
    EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
    EXPECT_EQ(mixer->GetFloat("MusicVolume"), -6.0f);
    // A parameter that the mixer does not expose can't be created by setting it, so reading it
    // still gives no value.
    EXPECT_FALSE(mixer->SetFloat("Reverb", 1));
    EXPECT_FALSE(mixer->ClearFloat("Reverb"));
    EXPECT_EQ(mixer->GetFloat("Reverb"), std::nullopt);

    auto broken = Quern::LoaderFactory::LoadFile("Audios/Broken.mixer", Quern::LoaderMode::Sync);
    EXPECT_EQ(broken->ResultAs<Engine::AudioMixer>(), nullptr);
}

TEST_F(AudioMixerTest, TheFirstMatchingGroupBecomesTheOutputAndFailuresKeepIt) {
    // The template does not exist, yet the hub still has sources to work on; they start without a
    // group.
    AudioHub::Init("Audios/missing-root.prefab");
    AudioHub::SetAudioMixerGroup(AudioType::Music, kMixer, "Music");
    EXPECT_EQ(GroupOf(AudioType::Music), "Master/Music");

    // Each row fails for its own reason: no mixer path, no group, no such file, a damaged mixer,
    // no matching group, and an asset of another type.
    const struct {
        const char* mixer;
        const char* group;
    } keep[] = {
        {"", "SFX"},
        {kMixer, ""},
        {"Audios/Missing.mixer", "SFX"},
        {"Audios/Broken.mixer", "Master"},
        {kMixer, "Drums"},
        {"Audios/SFX/UI/click.wav", "SFX"}, // not a mixer
    };
    for (const auto& c : keep) {
        AudioHub::SetAudioMixerGroup(AudioType::Music, c.mixer, c.group);
        EXPECT_EQ(GroupOf(AudioType::Music), "Master/Music") << c.mixer << " " << c.group;
    }
    AudioHub::SetAudioMixerGroup(static_cast<AudioType>(7), kMixer, "SFX"); // no such channel
    EXPECT_EQ(GroupOf(AudioType::SFX), "");

    BoundLuaState lua;
    EXPECT_EQ(lua.Lua("local H = BrixFramework.AudioHub\n"
                      "H.SetAudioMixerGroup(BrixFramework.AudioType.UISfx, 'Audios/Main.mixer', 'SFX/UI')\n"
                      "return 'ok'"),
              "ok");
    EXPECT_EQ(GroupOf(AudioType::UISfx), "Master/SFX/UI");
}

TEST_F(AudioMixerTest, TheRootTemplateDecidesTheSourcesSettings) {
    AudioHub::Init("Audios/MixedRoot.prefab");
    // The "(Clone)" suffix shows that the hub plays through an instance of the template.
    ASSERT_EQ(AudioHub::Instance().AudioRoot->Name(), "MixedRoot(Clone)");
    EXPECT_EQ(GroupOf(AudioType::SFX), "Master/SFX");
    EXPECT_EQ(GroupOf(AudioType::UISfx), "Master/SFX/UI");
    EXPECT_EQ(GroupOf(AudioType::Music), "Master/Music");
    EXPECT_EQ(GroupOf(AudioType::Vocal), "Master");
    const Engine::AudioSource& music = *AudioHub::Instance().MusicSource;
    EXPECT_TRUE(music.loop);
    EXPECT_FLOAT_EQ(music.Volume(), 0.5f);
    EXPECT_EQ(AudioHub::Instance().UISFXSource->priority, 10);
    EXPECT_FLOAT_EQ(AudioHub::Instance().VoiceSource->spatialBlend, 1.0f);
    // Only the music and noise sources set "loop" in the template, so the effects source keeps the
    // default.
    EXPECT_FALSE(AudioHub::Instance().SFXSource->loop);

    BoundLuaState lua;
    EXPECT_EQ(lua.Lua("local s = Engine.GameObject.Find('MusicSource'):GetComponent('AudioSource')\n"
                      "return s.outputAudioMixerGroup.name .. ' ' .. s.outputAudioMixerGroup.path"),
              "Music Master/Music");
}

} // namespace
