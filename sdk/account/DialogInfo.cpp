/*
 * Loads a dialog template, clones it under the parent and builds its view, each on first need, and
 * undoes all this in Unload, after which the next Dialog() call starts over.
 */
#include "sdk/account/DialogInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderObject.h"

namespace RillSDK {

Engine::GameObject* DialogInfo::GO() {
    if (Engine::GameObject* live = go.Get()) {
        return live;
    }
    if (!loader) {
        loader = Quern::LoaderFactory::LoadObject(templatePath + ".prefab", Quern::LoaderMode::Sync);
    }
    Engine::GameObject* root = parent.Get();
    Engine::GameObject* clone =
        loader ? loader->GetClone(root != nullptr ? &root->GetTransform() : nullptr) : nullptr;
    // `go` stays unset on this path, so the next call tries to clone again.
    if (clone == nullptr) {
        Engine::Log::Error("account dialog template cannot be loaded: " + templatePath);
        return nullptr;
    }
    go = clone;
    return clone;
}

UIBase* DialogInfo::Dialog() {
    if (!dialog) {
        if (Engine::GameObject* instance = GO()) {
            dialog = dialogCreator(*instance);
        }
    }
    return dialog.get();
}

void DialogInfo::Unload() {
    // Goes in reverse order of creation: view, instance, then the loader the instance was cloned
    // from.
    if (dialog) {
        dialog->Destroy();
        dialog.reset();
    }
    if (Engine::GameObject* instance = go.Get()) {
        Engine::Object::DestroyImmediate(instance);
    }
    go.Reset();
    if (loader) {
        Quern::LoaderFactory::ReleaseLoader(loader, false);
        loader.reset();
    }
}

} // namespace RillSDK
