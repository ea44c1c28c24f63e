/*
 * Derives the folders and device facts of a platform from the application settings. The entry
 * point rejects empty paths, then picks a builder by platform. Both builders normalize the package
 * path and data home first and make the other paths by joining text onto them.
 */
#include "engine/platform/PlatformProfile.h"

#include <stdexcept>
#include <sys/utsname.h>

namespace Engine {

namespace {

// With the current folder /srv, "data/../pkg/" becomes "/srv/pkg". Normalizing keeps a trailing
// slash, so the loop strips it; the size check leaves the root "/" intact.
std::string GenericPath(const std::filesystem::path& path) {
    std::string text = std::filesystem::absolute(path).lexically_normal().generic_string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string HostOperatingSystem() {
    utsname name{};
    // The system name is only informative, so a failed query falls back to a plain name instead of
    // throwing.
    if (uname(&name) != 0)
        return "Linux";
    return std::string(name.sysname) + " " + name.release;
}

PlatformProfile Desktop(const ApplicationSettings& settings) {
    const std::string package = GenericPath(settings.packagePath);
    const std::string home = GenericPath(settings.dataHome);
    return {.platform = RuntimePlatform::LinuxPlayer,
            .folderName = "Linux",
            .mobile = false,
            .dataPath = package,
            .streamingAssetsPath = package + "/StreamingAssets",
            .persistentDataPath = home + "/" + settings.identifier,
            .temporaryCachePath = home + "/cache/" + settings.identifier,
            .operatingSystem = HostOperatingSystem(),
            .deviceModel = "PC"};
}

PlatformProfile Android(const ApplicationSettings& settings) {
    const std::string package = GenericPath(settings.packagePath);
    const std::string home = GenericPath(settings.dataHome);
    return {.platform = RuntimePlatform::Android,
            .folderName = "Android",
            .mobile = true,
            .dataPath = package,
            .streamingAssetsPath = "jar:file://" + package + "!/assets",
            .persistentDataPath = home + "/files",
            .temporaryCachePath = home + "/cache",
            .operatingSystem = "Android OS 13 / API-33 (simulated)",
            .deviceModel = "Saltmarch Simulated Device"};
}

} // namespace

PlatformProfile PlatformProfile::For(const ApplicationSettings& settings) {
    if (settings.packagePath.empty())
        throw std::invalid_argument("application settings need a package path");
    if (settings.dataHome.empty())
        throw std::invalid_argument("application settings need a data home");
    switch (settings.platform) {
    case RuntimePlatform::Android:
        return Android(settings);
    case RuntimePlatform::LinuxPlayer:
        break;
    }
    // Outside the switch, so a value that matches no case also gets the desktop profile.
    return Desktop(settings);
}

} // namespace Engine
