#include "engine/assets/AssetBundleRequest.h"

#include "engine/assets/AssetBundle.h"

namespace Engine {

AssetBundleRequest::AssetBundleRequest(AssetBundle& b, std::string n) : bundle(&b), name(std::move(n)) {}

void AssetBundleRequest::Start() {
    Schedule([this] {
        if (AssetBundle* b = bundle.Get()) {
            asset = b->LoadAsset(name);
        }
    });
}

} // namespace Engine
