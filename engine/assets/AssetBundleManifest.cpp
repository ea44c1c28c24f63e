/*
 * Copies the manifest's JSON into a sorted map once, at construction, and answers both queries
 * with copies from it; malformed parts are skipped without an error.
 */
#include "engine/assets/AssetBundleManifest.h"

namespace Engine {

AssetBundleManifest::AssetBundleManifest(const nlohmann::json& content) {
    auto bundles = content.find("bundles");
    if (bundles == content.end() || !bundles->is_object()) {
        return;
    }
    for (const auto& [name, deps] : bundles->items()) {
        // Made before the array check, so a bundle whose value is not an array is still listed,
        // with no dependencies.
        auto& list = dependencies[name];
        if (deps.is_array()) {
            for (const auto& d : deps) {
                if (d.is_string()) {
                    list.push_back(d.get<std::string>());
                }
            }
        }
    }
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (const auto& [name, deps] : dependencies) {
        out.push_back(name);
    }
    return out;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
    auto it = dependencies.find(bundle);
    // An unknown bundle gives the same empty list as one without dependencies.
    return it == dependencies.end() ? std::vector<std::string>() : it->second;
}

} // namespace Engine
