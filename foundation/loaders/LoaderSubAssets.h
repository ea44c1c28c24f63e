#pragma once

#include "engine/assets/AssetBundle.h"
#include "engine/core/Ref.h"
#include "foundation/loaders/LoaderBase.h"

#include <map>
#include <memory>
#include <string>

namespace Quern {

class LoaderAsset;

// Every sub-asset of type T inside one asset of a bundle, by name: the shared routine of the sprite-sheet
// and clip-set loaders.
template <class T> class LoaderSubAssets : public LoaderBase {
public:
    using Map = std::map<std::string, Engine::Ref<T>, std::less<>>;

    float Progress() const override;

protected:
    T* Get(std::string_view name) const {
        const auto* map = std::any_cast<std::shared_ptr<Map>>(&ResultObject);
        if (map == nullptr || !*map) {
            return nullptr;
        }
        auto it = (*map)->find(name);
        return it == (*map)->end() ? nullptr : it->second.Get();
    }
    Engine::Routine CoLoad() override;
    void DoDispose() override;

private:
    std::shared_ptr<LoaderAsset> loaderAsset;
};

} // namespace Quern
