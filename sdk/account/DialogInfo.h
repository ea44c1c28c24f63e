#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "sdk/account/DialogData.h"

#include <memory>
#include <string>

namespace Quern {
class LoaderBase;
}

namespace RillSDK {

// One registered primary dialog: its template's loader, the instance and the view, each made on first need.
class DialogInfo {
public:
    DialogInfo(std::string path, DelegateCreator creator, int layer, Engine::GameObject* parent)
        : templatePath(std::move(path)), dialogCreator(std::move(creator)), layer(layer), parent(parent) {}

    // The view, building loader, instance and view as needed; null when the template cannot be loaded.
    UIBase* Dialog();
    Engine::GameObject* GO();
    bool isLoaded() const { return dialog != nullptr; }
    int Layer() const { return layer; }
    void Unload();

private:
    std::string templatePath;
    DelegateCreator dialogCreator;
    int layer;
    Engine::Ref<Engine::GameObject> parent;
    std::shared_ptr<Quern::LoaderBase> loader;
    Engine::Ref<Engine::GameObject> go;
    std::shared_ptr<UIBase> dialog;
};

} // namespace RillSDK
