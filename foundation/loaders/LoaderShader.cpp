/*
 * Opens a shader's own bundle through the loader pool, then takes the shader out of it by
 * lower-case file name, at once in Sync mode or over several frames otherwise.
 */
#include "foundation/loaders/LoaderShader.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/AssetPath.h"
#include "foundation/loaders/LoaderAsset.h"
#include "foundation/loaders/LoaderFactory.h"

#include <algorithm>

namespace Quern {

Engine::Routine LoaderShader::CoLoad() {
    auto keep = shared_from_this();
    auto bundleLoader = LoaderFactory::LoadAsset(Url, mode);
    while (!bundleLoader->IsCompleted) {
        // Only the bundle's progress is passed on; the later wait for the shader leaves the value
        // as it is.
        progress = bundleLoader->Progress();
        co_await Engine::NextFrame{};
    }
    // A url ending in "Water.q" asks the bundle for "water".
    const std::string name = Engine::AssetPath::Lower(Engine::AssetPath::FileNameWithoutExtension(Url));
    Engine::AssetBundle* bundle = bundleLoader->Bundle();
    if (bundle == nullptr) {
        // A bundle that cannot open completes with an error, so waiting materials fall back by name.
        OnFinish({});
        co_return;
    }
    Engine::Shader* shader = nullptr;
    if (mode == LoaderMode::Sync) {
        shader = dynamic_cast<Engine::Shader*>(bundle->LoadAsset(name));
    } else {
        auto request = bundle->LoadAssetAsync(name);
        while (!request->IsDone()) {
            co_await Engine::NextFrame{};
        }
        // The cast gives null both for a missing asset and for one that is not a shader.
        shader = dynamic_cast<Engine::Shader*>(request->GetAsset());
    }
    if (shader != nullptr) {
        SetDesc(shader->Name());
    }
    OnFinish(ObjectResult(shader));
}

void LoaderShader::DoDispose() {
    // The shader is read out of the result, so it has to be destroyed before the result is
    // cleared.
    if (auto* shader = ShaderAsset()) {
        Engine::Object::DestroyImmediate(shader);
    }
    ResultObject.reset();
}

} // namespace Quern
