#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/loaders/LoaderMode.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quern {
class LoaderBase;
}

namespace Quern::Entity {

// The loading and assembly of one model: the avatar clone, its parts and its animator controller.
class ModelLoadState : public std::enable_shared_from_this<ModelLoadState> {
public:
    using PartMap = std::map<std::string, std::string>;

    ModelLoadState(int id, std::string avatarPath, std::string animatorPath, PartMap parts);
    ~ModelLoadState();

    // Requests the avatar and the parts; once all have finished the model is assembled and `callback`
    // runs with the id; inside the call when everything was loaded before.
    void LoadModel(LoaderMode mode, std::function<void(int)> callback, bool show);
    // Destroys the model object, releases the loaders and drops the pending callback.
    void DoDispose();

    int ModelID() const { return modelId; }
    Engine::GameObject* ModelObject() const { return modelObject.Get(); }
    bool IsLoaded() const { return loaded; }
    LoaderMode Mode() const { return mode; }
    bool ShowOnLoaded() const { return show; }
    // The objects of a part: its clone.
    const std::vector<Engine::Ref<Engine::GameObject>>* PartNodes(const std::string& type) const;

private:
    void OnLoaderDone();
    void OnAllLoadersCompleted();

    int modelId;
    std::string avatarPath;
    std::string animatorPath;
    PartMap parts;
    LoaderMode mode = LoaderMode::Async;
    bool show = true;
    bool loaded = false;
    bool disposed = false;
    std::function<void(int)> callback;
    std::shared_ptr<LoaderBase> avatarLoader;
    std::map<std::string, std::shared_ptr<LoaderBase>> partLoaders;
    std::map<std::string, std::vector<Engine::Ref<Engine::GameObject>>> partNodes;
    Engine::Ref<Engine::GameObject> modelObject;
};

} // namespace Quern::Entity
