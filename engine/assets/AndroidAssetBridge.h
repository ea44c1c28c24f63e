#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The Java side of the package's asset calls on the simulated Android platform: a Java class whose static
// methods "isAssetExists", "getAssetString" and "getAssetBytes" read files of the package's "assets/"
// folder (paths relative to it) out of the package zip.
class AndroidAssetBridge {
public:
    static constexpr std::string_view kClassName = "com.saltmarch.quern.AndroidHelper";

    // Registers the class with the Java bridge; the package is the application's data path.
    static void Register();

    static bool Exists(std::string_view assetPath);
    static std::optional<std::vector<std::uint8_t>> Read(std::string_view assetPath);
};

} // namespace Engine
