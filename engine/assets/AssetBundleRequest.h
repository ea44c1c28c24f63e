#pragma once

#include "engine/assets/AsyncOperation.h"
#include "engine/core/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Asset;
class AssetBundle;

// An asynchronous asset load out of a bundle: one asset by name, or every asset when no name is given.
class AssetBundleRequest final : public AsyncOperation {
public:
    AssetBundleRequest(AssetBundle& bundle, std::optional<std::string> name);
    // The asset by name, or the first of all assets; null until done.
    Asset* GetAsset() const { return assets.empty() ? nullptr : assets.front().Get(); }
    // Every asset loaded, destroyed ones left out.
    std::vector<Asset*> GetAllAssets() const;
    void Start();

private:
    Ref<AssetBundle> bundle;
    std::optional<std::string> name;
    std::vector<Ref<Asset>> assets;
};

} // namespace Engine
