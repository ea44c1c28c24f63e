#include "entity/ModelLoadState.h"

#include "engine/core/Transform.h"
#include "entity/ModelAux.h"
#include "foundation/loaders/LoaderBase.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/loaders/QResourceModule.h"

#include <utility>

namespace Quern::Entity {

ModelLoadState::ModelLoadState(int id, std::string avatar, std::string animator, PartMap partPaths)
    : modelId(id), avatarPath(std::move(avatar)), animatorPath(std::move(animator)),
      parts(std::move(partPaths)) {}

ModelLoadState::~ModelLoadState() {
    DoDispose();
}

void ModelLoadState::LoadModel(LoaderMode loaderMode, std::function<void(int)> onLoaded, bool showOnLoaded) {
    mode = loaderMode;
    show = showOnLoaded;
    callback = std::move(onLoaded);
    // The loader callbacks hold the state weakly: a disposed or released state is never called back.
    std::weak_ptr<ModelLoadState> weak = weak_from_this();
    auto done = [weak](bool, LoaderBase&) {
        if (auto self = weak.lock()) {
            self->OnLoaderDone();
        }
    };
    if (!avatarPath.empty()) {
        avatarLoader = LoaderFactory::LoadObject(avatarPath + ".prefab", mode);
    }
    for (const auto& [type, path] : parts) {
        partLoaders[type] = LoaderFactory::LoadObject(path + ".prefab", mode);
    }
    // Callbacks are added once every loader is known, so that an already complete one cannot assemble
    // the model before the others were requested.
    if (avatarLoader) {
        avatarLoader->AddCallback(done);
    }
    for (auto& [type, loader] : partLoaders) {
        loader->AddCallback(done);
    }
    OnLoaderDone();
}

void ModelLoadState::OnLoaderDone() {
    if (loaded || disposed) {
        return;
    }
    if (avatarLoader && !avatarLoader->IsCompleted) {
        return;
    }
    for (const auto& [type, loader] : partLoaders) {
        if (!loader->IsCompleted) {
            return;
        }
    }
    OnAllLoadersCompleted();
}

void ModelLoadState::OnAllLoadersCompleted() {
    loaded = true;
    Engine::Transform* tempRoot = &QResourceModule::GetTempLoadRoot().GetTransform();
    Engine::GameObject* model = avatarLoader ? avatarLoader->GetClone(tempRoot) : nullptr;
    if (model != nullptr) {
        model->SetName(avatarPath);
    } else {
        model = &Engine::GameObject::Create("--LoadFailed--" + avatarPath);
    }
    modelObject = model;
    model->SetActive(show);
    auto* aux = model->GetComponent<BrixFramework::ModelAux>();
    if (aux != nullptr) {
        for (const auto& [type, loader] : partLoaders) {
            if (!loader->IsSuccess()) {
                continue;
            }
            if (Engine::GameObject* part = loader->GetClone(&model->GetTransform())) {
                part->SetName(parts[type]);
                partNodes[type].emplace_back(part);
            }
        }
        aux->Init(modelId);
    }
    if (auto onLoaded = std::exchange(callback, {})) {
        onLoaded(modelId);
    }
}

const std::vector<Engine::Ref<Engine::GameObject>>* ModelLoadState::PartNodes(const std::string& type) const {
    auto it = partNodes.find(type);
    return it != partNodes.end() ? &it->second : nullptr;
}

void ModelLoadState::DoDispose() {
    if (disposed) {
        return;
    }
    disposed = true;
    callback = {};
    Engine::Object::Destroy(modelObject.Get());
    modelObject = nullptr;
    LoaderFactory::ReleaseLoader(avatarLoader, false);
    avatarLoader.reset();
    for (auto& [type, loader] : partLoaders) {
        LoaderFactory::ReleaseLoader(loader, false);
    }
    partLoaders.clear();
    partNodes.clear();
}

} // namespace Quern::Entity
