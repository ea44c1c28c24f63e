/*
 * Finds the bundle for the url through a LoaderAsset, then takes out of it the asset named by the
 * lower-cased file name of the url. CoLoad waits frame by frame and ends each path with one
 * OnFinish call, giving an empty result on failure. After a success the LoaderAsset stays held
 * until DoDispose releases it.
 */
#include "foundation/loaders/LoaderFile.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/loaders/LoaderAsset.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/settings/GameConst.h"

#include <algorithm>

namespace Quern {

namespace {} // namespace

float LoaderFile::Progress() const {
    return loaderAsset ? loaderAsset->Progress() : 0;
}

Engine::Routine LoaderFile::CoLoad() {
    // Held in the coroutine frame, so the loader outlives each suspension even if its other owners
    // let go.
    auto keep = shared_from_this();
    if (!LuaEngine::GameConst::IsLoadFromBundle()) {
        OnFinish({});
        co_return;
    }
    const float start = Engine::Time::RealtimeSinceStartup();
    loaderAsset = LoaderAsset::LoadBundleOfAsset(Url, mode);
    if (!loaderAsset) {
        OnFinish({});
        co_return;
    }
    while (!loaderAsset->IsCompleted) {
        co_await Engine::NextFrame{};
    }
    // Completion alone does not mean success. The pointer is dropped along with the release, so
    // DoDispose cannot release the same loader a second time.
    if (loaderAsset->IsError || !loaderAsset->HasResult() || loaderAsset->IsReadyDisposed) {
        LoaderFactory::ReleaseLoader(loaderAsset, false);
        loaderAsset.reset();
        OnFinish({});
        co_return;
    }
    Engine::AssetBundle* bundle = loaderAsset->Bundle();
    if (bundle == nullptr) {
        OnFinish({});
        co_return;
    }
    const std::string assetName = Engine::AssetPath::Lower(Engine::AssetPath::FileName(Url));
    // No asset is read from a scene bundle; the marker object stands in as a non-empty result, and
    // placeholder remembers it for DoDispose.
    if (bundle->IsStreamedSceneAssetBundle()) {
        Engine::GameObject& mark = Engine::GameObject::Create("~" + Url);
        mark.GetTransform().SetParent(&QResourceModule::CreateQResourceModule().GetTransform());
        placeholder = &mark;
        OnFinish(ObjectResult(&mark));
        co_return;
    }
    Engine::Asset* asset = nullptr;
    // Sync reads the asset without suspending here, while Async gives up the frame until the
    // request is done.
    if (mode == LoaderMode::Sync) {
        asset = bundle->LoadAsset(assetName);
    } else {
        auto request = bundle->LoadAssetAsync(assetName);
        while (!request->IsDone()) {
            co_await Engine::NextFrame{};
        }
        asset = request->GetAsset();
    }
    if (asset == nullptr) {
        Engine::Log::Error("asset " + assetName + " is not in bundle " + bundle->Name());
        OnFinish({});
        co_return;
    }
    QResourceModule::LogLoadTime("AssetFileBridge", Url, start);
    OnFinish(ObjectResult(asset));
}

void LoaderFile::DoDispose() {
    if (loaderAsset) {
        LoaderFactory::ReleaseLoader(loaderAsset, false);
        loaderAsset.reset();
    }
    if (Engine::GameObject* mark = placeholder.Get()) {
        Engine::Object::Destroy(mark);
    }
    placeholder.Reset();
    ResultObject.reset();
}

} // namespace Quern
