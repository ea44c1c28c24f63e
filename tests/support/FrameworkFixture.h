#pragma once

#include "bindings/ProjectSettings.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "foundation/QBehaviour.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/log/Log.h"
#include "foundation/settings/GameConst.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <string>
#include <unistd.h>

// An engine on the fixed clock with the application configured in a fresh temporary folder, the game's
// layers and the game constants, as the client sets them up.
class FrameworkFixture : public EngineFixture {
protected:
    void SetUp() override { Configure(false); }

    // An empty package folder unless `package` names one.
    void Configure(bool developmentBuild, const std::filesystem::path& package = {}) {
        EngineFixture::SetUp();
        root = std::filesystem::temp_directory_path() /
               ("saltmarch-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "package");
        Engine::ApplicationSettings settings;
        settings.packagePath = package.empty() ? root / "package" : package;
        settings.dataHome = root / "data";
        settings.developmentBuild = developmentBuild;
        Engine::Application::Configure(settings);
        ProjectSettings::Apply();
        LuaEngine::GameConst::StaticInit();
    }

    void TearDown() override {
        Engine::PlayerPrefs::Close();
        EngineFixture::TearDown();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path root;
    static inline int counter = 0;
};
