#pragma once

#include "bindings/ProjectSettings.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "foundation/QBehaviour.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/log/Log.h"
#include "foundation/settings/GameConst.h"
#include "support/AppFixture.h"

// The application of AppFixture with the game's layers, component types and constants, as the client sets
// them up.
class FrameworkFixture : public AppFixture {
protected:
    void ApplySettings() override {
        ProjectSettings::Apply();
        LuaEngine::GameConst::StaticInit();
    }
};
