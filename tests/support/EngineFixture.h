#pragma once

#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/ResetRegistry.h"
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

// Fresh engine state on the fixed 1/30 s clock for every test; every registered process-wide state is put
// back after it: what scripts reach first, then the fixture's script state closes (CloseScripts), then the
// rest.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::MainThread::Bind();
        Engine::PlayerLoop::Reset();
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(1.0 / 30.0));
    }
    void TearDown() override {
        Engine::ResetRegistry::Reset(Engine::ResetPhase::BeforeScriptClose);
        CloseScripts();
        Engine::ResetRegistry::Reset(Engine::ResetPhase::AfterScriptClose);
    }
    // Closes the script state the fixture holds, between the two reset phases.
    virtual void CloseScripts() {}

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::PlayerLoop::RunFrame();
        }
    }
};
