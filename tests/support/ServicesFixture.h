#pragma once

#include "PackageFixture.h"
#include "SilentWav.h"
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
        BrixFramework::EffectController::RegisterFields();
        BrixFramework::EffectSystem::LazyEffectPlayer::RegisterFields();
        const auto source = root / "content" / "assets";
        WriteWav(source / "Audios/SFX/UI/open.wav", 1.0f);
        WriteWav(source / "Audios/SFX/UI/click.wav", 0.5f);
        WriteWav(source / "Audios/SFX/UI/alarm.wav", 2.0f);
        WriteText(source / "Audios/SFX/UI/broken.wav", "not a sound");
        WriteText(source / "Effects/Spark.prefab",
                  R"({"name": "Spark", "components": [{"type": "EffectController"}],
                      "children": [{"name": "Glow", "layer": 0}]})");
        WriteText(source / "Effects/Smoke.prefab", R"({"name": "Smoke"})");
        WriteMoreContent(source);
        ASSERT_EQ(RunPacker(root / "content", root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        Engine::Screen::SetResolution(1280, 720);
        BrixFramework::AudioFactory::Init();
    }

    // Further content sources of a suite, packed with the rest.
    virtual void WriteMoreContent(const std::filesystem::path& /*source*/) {}
};
