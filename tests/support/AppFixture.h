#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <string>
#include <unistd.h>

// An engine on the fixed clock with the application configured in a fresh temporary folder: what the engine
// needs of a package and a data folder, and nothing of the system.
class AppFixture : public EngineFixture {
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
        ApplySettings();
    }
    // What a fixture over this one sets up once the application is configured.
    virtual void ApplySettings() {}

    void TearDown() override {
        Engine::PlayerPrefs::Close();
        EngineFixture::TearDown();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path root;
    static inline int counter = 0;
};
