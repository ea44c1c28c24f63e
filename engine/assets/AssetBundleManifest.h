#pragma once

#include "engine/assets/Asset.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The dependency table of a package's bundles, stored in the manifest bundle under kAssetName:
//   {"bundles": {"ui/main.prefab.q": ["shared.q"], ...}}
class AssetBundleManifest final : public Asset {
public:
    static constexpr std::string_view kAssetName = "AssetBundleManifest";

    explicit AssetBundleManifest(const nlohmann::json& content);
    std::string_view TypeName() const override { return "AssetBundleManifest"; }

    // Bundle relative paths, as the manifest names them.
    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> dependencies;
};

} // namespace Engine
