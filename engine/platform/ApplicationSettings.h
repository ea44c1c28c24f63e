#pragma once

#include "engine/platform/RuntimePlatform.h"

#include <filesystem>
#include <string>

namespace Engine {

// What the client tells the application at start-up.
struct ApplicationSettings {
    // The installed package: a folder on the desktop player, the package file (a zip) on Android.
    std::filesystem::path packagePath{};
    // The per-user folder under which the writable folders are made.
    std::filesystem::path dataHome{};
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool developmentBuild = false;
    // Development builds only: the one folder loose scripts are read from before the package (empty: none).
    std::filesystem::path developmentScripts{};
    std::string version = "1.0.0";
    std::string identifier = "com.saltmarch.client";
    std::string productName = "Saltmarch";
    std::string systemLanguage = "English";
};

} // namespace Engine
