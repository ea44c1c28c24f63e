/*
 * Defers a bundle load to scheduled work and keeps the results as references, which are looked up
 * again each time the list is read.
 */
#include "engine/assets/AssetBundleRequest.h"

#include "engine/assets/AssetBundle.h"

namespace Engine {

AssetBundleRequest::AssetBundleRequest(AssetBundle& b, std::optional<std::string> n)
    : bundle(&b), name(std::move(n)) {}

std::vector<Asset*> AssetBundleRequest::GetAllAssets() const {
    std::vector<Asset*> out;
    for (const auto& a : assets) {
        if (Asset* live = a.Get()) {
            out.push_back(live);
        }
    }
    return out;
}

void AssetBundleRequest::Start() {
    Schedule([this] {
        AssetBundle* b = bundle.Get();
        // The bundle can be gone by the time this runs; the request then still counts as done,
        // with no assets.
        if (b == nullptr) {
            return;
        }
        if (!name) {
            for (Asset* a : b->LoadAllAssets()) {
                assets.emplace_back(a);
            }
        } else if (Asset* a = b->LoadAsset(*name)) {
            assets.emplace_back(a);
        }
    });
}

} // namespace Engine
