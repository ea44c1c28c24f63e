#pragma once

#include "engine/assets/AsyncOperation.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine {

class Asset;
class AssetBundle;

// An asynchronous asset load out of a bundle.
class AssetBundleRequest final : public AsyncOperation {
public:
    AssetBundleRequest(AssetBundle& bundle, std::string name);
    Asset* GetAsset() const { return asset.Get(); }
    void Start();

private:
    Ref<AssetBundle> bundle;
    std::string name;
    Ref<Asset> asset;
};

} // namespace Engine
