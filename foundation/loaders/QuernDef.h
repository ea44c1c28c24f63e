/*
 * Gives compile-time names for the directories used when assets are built, so that code sharing
 * them has one spelling to keep in step.
 */
#pragma once

#include <string_view>

namespace Quern {

// Folder names of the asset build.
struct QuernDef {
    static constexpr std::string_view ResourcesBuildDir = "BundleResources";
    static constexpr std::string_view ResourcesEditDir = "Res";
    static constexpr std::string_view ResourcesBuildCacheDir = "_ResourcesCache_";
    static constexpr std::string_view ResourcesBuildInfosDir = "ResourcesBuildInfos";
    static constexpr std::string_view RedundaciesDir = "_Redundancies_";
};

} // namespace Quern
