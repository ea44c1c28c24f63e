#pragma once

#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraList.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Screen.h"
#include "engine/render/SystemInfo.h"
#include "foundation/settings/GameQualitySettings.h"
#include "kits/Tween.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "support/EngineFixture.h"
#include "support/GpuFixture.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// A camera rig whose main camera carries the post-processing stack, with the stack's shaders registered
// and the project's actor layers named.
struct PostFxStage {
    PostFxStage() {
        Engine::LayerMask::SetLayerName(10, "Player");
        Engine::LayerMask::SetLayerName(11, "Effect");
        Engine::LayerMask::SetLayerName(16, "DistortionFX");
        for (const char* name :
             {"UberShader", "Bloom", "DepthOfField", "RadialBlur", "TiltShiftBlur", "LutBlend"}) {
            auto& shader = shaders.emplace_back(std::make_shared<Engine::Shader>());
            shader->SetName(std::string("Hidden/BrixShader/ImageEffect/") + name);
            Engine::Shader::Register(*shader);
        }
        Engine::GameObject& rig = Engine::GameObject::Create("Cameras");
        Engine::GameObject& camGo = Engine::GameObject::Create("MainCamera");
        camGo.GetTransform().SetParent(&rig.GetTransform());
        camGo.SetTag("MainCamera");
        cam = &camGo.AddComponent<Engine::Camera>();
        Engine::CameraList::SetRigMain(cam);
        pp = PostProcessing::PostProcessingBehaviour::EnsureOn(cam, false);
    }
    ~PostFxStage() { Kits::Tween::KillAll(); }

    Engine::Camera* cam = nullptr;
    PostProcessing::PostProcessingBehaviour* pp = nullptr;
    std::vector<std::shared_ptr<Engine::Shader>> shaders;
};

// The stage on a 640 x 360 screen, with readers of this frame's blits.
class PostFxFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        Engine::Screen::SetResolution(640, 360);
        stage = std::make_unique<PostFxStage>();
        cam = stage->cam;
        pp = stage->pp;
    }

    void TearDown() override {
        stage.reset();
        EngineFixture::TearDown();
    }

    PostProcessing::PostProcessingProfile& Profile() { return *pp->profile; }

    // This frame's blits through a shader whose name ends with `shader`.
    static std::vector<Engine::RenderLog::Blit> BlitsThrough(std::string_view shader) {
        std::vector<Engine::RenderLog::Blit> out;
        for (const auto& b : Engine::RenderLog::Blits()) {
            if (b.frame == Engine::Time::FrameCount() && b.material.shader.ends_with(shader)) {
                out.push_back(b);
            }
        }
        return out;
    }
    // Keywords of this frame's uber passes, one list per pass.
    static std::vector<std::vector<std::string>> UberPasses() {
        std::vector<std::vector<std::string>> out;
        for (const auto& b : BlitsThrough("UberShader")) {
            out.push_back(b.material.keywords);
        }
        return out;
    }

    std::unique_ptr<PostFxStage> stage;
    Engine::Camera* cam = nullptr;
    PostProcessing::PostProcessingBehaviour* pp = nullptr;
};

// The stack on the device: real frames of its camera on a 64 x 64 screen.
class PostFxFrameTest : public GpuFixture {
protected:
    void SetUp() override {
        GpuFixture::SetUp();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        stage = std::make_unique<PostFxStage>();
        GameQualitySettings::SetGameQuality(GameQualitySettings::QualityHigh);
    }
    void TearDown() override {
        stage.reset();
        GpuFixture::TearDown();
    }
    // The largest difference of red between neighbouring screen texels of row `y` within x0..x1.
    static int Contrast(int y, int x0, int x1) {
        int most = 0;
        for (int x = x0; x < x1; ++x) {
            most = std::max(most, std::abs(ScreenAt(x + 1, y)[0] - ScreenAt(x, y)[0]));
        }
        return most;
    }

    std::unique_ptr<PostFxStage> stage;
};
