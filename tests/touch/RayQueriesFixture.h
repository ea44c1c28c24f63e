#pragma once

#include "camera/CameraFixture.h"
#include "support/BoundLuaState.h"
#include "support/NavSceneFixture.h"
#include "touch/TouchDelegate.h"

#include <optional>

// The bridge over an empty table; the flat 10 x 10 navigation mesh at height 0 when loaded.
class RayQueriesFixture : public NavScenesOver<CameraFixture> {
protected:
    void SetUp() override {
        NavScenesOver::SetUp();
        lua.emplace();
        lua->Lua("bridge = BrixFramework.TouchDelegate.GetInstance({})");
        BrixFramework::TouchDelegate::MarchCount() = 0;
        BrixFramework::TouchDelegate::SampleCount() = 0;
    }
    void TearDown() override {
        lua.reset();
        NavScenesOver::TearDown();
    }
    static void LoadFlat() { NavScenesOver::Load("flat"); }

    std::optional<BoundLuaState> lua;
};
