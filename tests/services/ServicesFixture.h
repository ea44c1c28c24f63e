/*
 * Prepares a packed set of sounds and effects for tests of the audio and effect services, on top
 * of FrameworkFixture. SetUp writes the content, runs the packer over it and only then creates the
 * resource module, the scene and the audio factory, so these steps must keep their order. TearDown
 * clears the static services before the base fixture goes.
 */
#pragma once

#include "assets/PackageFixture.h"
#include "camera/BrixCameraManager.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "render/audio/AudioFactory.h"
#include "render/audio/AudioHub.h"
#include "render/effects/EffectController.h"
#include "render/effects/EffectFactory.h"
#include "render/effects/LazyEffectPlayer.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A package built by the packer from a content source written here: sounds of known lengths under
// "Audios/SFX/UI/" and two effect templates under "Effects/".
class ServicesFixture : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // The Spark template names EffectController as a component, so its fields are registered
        // before any content is written or loaded.
        BrixFramework::EffectController::RegisterFields();
        BrixFramework::EffectSystem::LazyEffectPlayer::RegisterFields();
        const auto source = root / "content" / "assets";
        WriteWav(source / "Audios/SFX/UI/open.wav", 1.0f);
        WriteWav(source / "Audios/SFX/UI/click.wav", 0.5f);
        WriteWav(source / "Audios/SFX/UI/alarm.wav", 2.0f);
        WriteText(source / "Effects/Spark.prefab",
                  R"({"name": "Spark", "components": [{"type": "EffectController"}],
                      "children": [{"name": "Glow", "layer": 0}]})");
        WriteText(source / "Effects/Smoke.prefab", R"({"name": "Smoke"})");
        // A fatal failure in SetUp makes the test framework skip the test body, but TearDown still
        // runs.
        ASSERT_EQ(RunPacker(root / "content", root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        Engine::Screen::SetResolution(1280, 720);
        BrixFramework::AudioFactory::Init();
    }

    void TearDown() override {
        BrixFramework::AudioFactory::CleanAllAudio();
        BrixFramework::EffectFactory::Clear();
        BrixFramework::AudioHub::ResetForTests();
        Engine::Screen::Reset();
        FrameworkFixture::TearDown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::PlayerLoop::RunFrame();
        }
    }

    // 8 kHz mono 16-bit PCM of `seconds` of silence.
    static void WriteWav(const std::filesystem::path& path, float seconds) {
        constexpr std::uint32_t rate = 8000;
        const auto samples = static_cast<std::uint32_t>(seconds * rate);
        const std::uint32_t dataBytes = samples * 2;
        std::vector<char> bytes;
        // Writes the low byte first, as the WAV format wants, whatever the byte order of the
        // machine: put(16, 4) gives 16, 0, 0, 0.
        auto put = [&bytes](std::uint32_t v, int size) {
            for (int i = 0; i < size; ++i) {
                bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
            }
        };
        // Copies exactly four characters, which is why "fmt " needs its trailing space.
        auto tag = [&bytes](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
        tag("RIFF");
        // The size leaves out the "RIFF" tag and the size field itself. One second has 8000
        // samples, so 16000 data bytes, and 16036 is written.
        put(36 + dataBytes, 4);
        tag("WAVE");
        tag("fmt ");
        put(16, 4);
        put(1, 2); // PCM
        put(1, 2); // mono
        put(rate, 4);
        // Bytes per second, 16000 here, followed by the bytes per sample frame (2) and the bits
        // per sample (16). The three must agree with the rate and the channel count.
        put(rate * 2, 4);
        put(2, 2);
        put(16, 2);
        tag("data");
        put(dataBytes, 4);
        bytes.resize(bytes.size() + dataBytes, 0);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};
