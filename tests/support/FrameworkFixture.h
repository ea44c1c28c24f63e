#pragma once

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "foundation/QBehaviour.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/log/Log.h"
#include "foundation/settings/GameConst.h"
#include "foundation/settings/GameLayers.h"
#include "support/AppFixture.h"
#include "support/SuiteLayer.h"

// The application of AppFixture with the game's layers, constants and the component types of the suite's
// subsystem and what lies below it, as the client sets them up.
class FrameworkFixture : public AppFixture {
protected:
    void ApplySettings() override {
        Quern::GameLayers::Apply();
        SuiteFields::Register();
        LuaEngine::GameConst::StaticInit();
    }
};
