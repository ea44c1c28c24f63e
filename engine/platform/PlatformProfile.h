#pragma once

#include "engine/platform/ApplicationSettings.h"
#include "engine/platform/RuntimePlatform.h"

#include <string>

namespace Engine {

// Folders and platform facts that follow from the settings. Paths use '/' and have no trailing slash.
//
// Linux player (the package is a folder):
//   data path          = the package folder
//   streaming assets   = package folder + "/StreamingAssets"
//   persistent data    = data home + "/" + identifier
//   temporary cache    = data home + "/cache/" + identifier
//
// Simulated Android (the package is a zip whose "assets/" folder holds the streaming assets):
//   data path          = the package file
//   streaming assets   = "jar:file://" + package file + "!/assets"
//   persistent data    = data home + "/files"
//   temporary cache    = data home + "/cache"
// Here the data home plays the application's private folder.
struct PlatformProfile {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string folderName = "Linux";
    bool mobile = false;
    std::string dataPath;
    std::string streamingAssetsPath;
    std::string persistentDataPath;
    std::string temporaryCachePath;
    std::string operatingSystem;
    std::string deviceModel;

    // Throws std::invalid_argument when the package path or the data home is empty.
    static PlatformProfile For(const ApplicationSettings& settings);
};

} // namespace Engine
