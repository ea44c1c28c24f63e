/*
 * Collects the sub-assets of one type from an asset's bundle into a map by name, holding the
 * bundle's loader until disposal so the bundle stays in use as long as the map.
 */
#include "foundation/loaders/LoaderSubAssets.h"

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Sprite.h"
#include "foundation/loaders/LoaderAsset.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/settings/GameConst.h"

namespace Quern {

template <class T> float LoaderSubAssets<T>::Progress() const {
    return loaderAsset ? loaderAsset->Progress() : progress;
}

template <class T> Engine::Routine LoaderSubAssets<T>::CoLoad() {
    auto keep = this->shared_from_this();
    if (!LuaEngine::GameConst::IsLoadFromBundle()) {
        OnFinish({});
        co_return;
    }
    loaderAsset = LoaderAsset::LoadBundleOfAsset(Url, mode);
    if (!loaderAsset) {
        OnFinish({});
        co_return;
    }
    while (!loaderAsset->IsCompleted) {
        co_await Engine::NextFrame{};
    }
    Engine::AssetBundle* bundle = loaderAsset->Bundle();
    if (bundle == nullptr) {
        OnFinish({});
        co_return;
    }
    // Kept as a shared pointer to Map because Get casts the result back to exactly that type. If
    // two sub-assets share a name the later one wins, and an empty map still counts as a result.
    auto map = std::make_shared<Map>();
    for (Engine::Asset* asset : bundle->LoadAssetWithSubAssets(Engine::AssetPath::FileName(Url))) {
        if (auto* typed = dynamic_cast<T*>(asset)) {
            (*map)[typed->Name()] = typed;
        }
    }
    OnFinish(map);
}

template <class T> void LoaderSubAssets<T>::DoDispose() {
    ResultObject.reset();
    if (loaderAsset) {
        LoaderFactory::ReleaseLoader(loaderAsset, false);
        loaderAsset.reset();
    }
}

// The template bodies are in this source file, so another type needs its own instantiation here or
// it will not link.
template class LoaderSubAssets<Engine::Sprite>;
template class LoaderSubAssets<Engine::AnimationClip>;

} // namespace Quern
