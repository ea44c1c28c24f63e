/*
 * Holds the loader and scene objects of one model part and gives both up exactly once, through
 * DoDispose or the destructor. A replacement part can take them over with EmplaceFrom, which
 * leaves the old part nothing to destroy or release.
 */
#include "entity/PartLoadState.h"

#include "engine/render/Renderer.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderObject.h"

namespace Quern::Entity {

PartLoadState::PartLoadState(std::string partPath, Callback callback)
    : PartPath(std::move(partPath)), LoadCallback(std::move(callback)) {}

PartLoadState::~PartLoadState() {
    DoDispose();
}

void PartLoadState::LoadPart(LoaderMode mode, LoaderDelgate onDone) {
    if (isDisposed) {
        return;
    }
    std::weak_ptr<PartLoadState> weak = weak_from_this();
    // The weak pointer keeps a pending load from prolonging this state's life. Comparing loaders
    // drops the answer of one that has since been replaced or handed over.
    auto answer = [weak, onDone](bool isOk, LoaderBase& loader) {
        auto self = weak.lock();
        if (self && !self->isDisposed && self->Loader.get() == &loader && onDone) {
            onDone(isOk, loader);
        }
    };
    Loader = LoaderFactory::LoadObject(PartPath + ".prefab", mode);
    // Added once the loader is held, so that one already complete answers as the current loader.
    Loader->AddCallback(answer);
}

void PartLoadState::DestroyNodes(bool hide) {
    for (const auto& node : NodeList) {
        if (Engine::GameObject* go = node.Get()) {
            if (auto* r = hide ? go->GetComponent<Engine::Renderer>() : nullptr) {
                r->SetEnabled(false);
            }
            Engine::Object::Destroy(go);
        }
    }
    NodeList.clear();
}

// Returns null and moves nothing if either part is disposed. Otherwise releasing the returned
// loader becomes the caller's task.
std::shared_ptr<LoaderBase> PartLoadState::EmplaceFrom(PartLoadState& old) {
    if (isDisposed || old.isDisposed) {
        return nullptr;
    }
    NodeList = std::exchange(old.NodeList, {});
    old.LoadCallback = {};
    return std::exchange(old.Loader, nullptr);
}

void PartLoadState::DoDispose() {
    if (isDisposed) {
        return;
    }
    // Set first, so a load answer or second dispose arriving during the teardown does nothing.
    isDisposed = true;
    DestroyNodes(false);
    if (Loader) {
        LoaderFactory::ReleaseLoader(Loader, false);
        Loader.reset();
    }
    LoadCallback = {};
}

} // namespace Quern::Entity
