/*
 * Passes the result of a LoaderFile on as its own, and makes an instance of it only when Asset is
 * called. The instance and the file loader are both let go in DoDispose.
 */
#include "foundation/loaders/LoaderObject.h"

#include "engine/assets/Template.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"

namespace Quern {

void LoaderObject::Load() {
    LoaderBase::Load();
    if (IsCompleted) {
        return; // refused url
    }
    // This loader owns the file loader, which holds the callback; a strong pointer here would make
    // the two keep each other alive.
    std::weak_ptr<LoaderBase> weak = shared_from_this();
    loaderFile = LoaderFactory::LoadFile(Url, mode, [weak](bool, LoaderBase& file) {
        if (auto self = weak.lock()) {
            self->OnFinish(file.ResultObject);
        }
    });
}

Engine::GameObject* LoaderObject::Asset() {
    // The reference tests empty once its object is destroyed, which leads to a new instance.
    if (!_asset) {
        if (const auto* tmpl = ResultAs<Engine::Template>()) {
            _asset = &tmpl->Instantiate();
        } else if (const auto* go = ResultAs<Engine::GameObject>()) {
            _asset = &Engine::Template::Instantiate(*go);
        }
    }
    return _asset.Get();
}

float LoaderObject::Progress() const {
    return loaderFile ? loaderFile->Progress() : progress;
}

void LoaderObject::DoDispose() {
    if (Engine::GameObject* instance = _asset.Get()) {
        Engine::Object::Destroy(instance);
    }
    _asset.Reset();
    if (loaderFile) {
        LoaderFactory::ReleaseLoader(loaderFile, false);
        loaderFile.reset();
    }
    ResultObject.reset();
}

} // namespace Quern
