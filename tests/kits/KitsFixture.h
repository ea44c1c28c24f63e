#pragma once

#include "engine/core/SceneManager.h"
#include "kits/Tween.h"
#include "support/EngineFixture.h"

#include <memory>

// A fresh scene on a fixed clock of a quarter second, so that times add up exactly.
class KitsFixture : public EngineFixture {
protected:
    static constexpr float Step = 0.25f;

    void SetUp() override {
        EngineFixture::SetUp();
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(Step));
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
    }
    void TearDown() override {
        Kits::Tween::KillAll();
        EngineFixture::TearDown();
    }
};
