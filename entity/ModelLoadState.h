#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "entity/PartLoadState.h"
#include "foundation/loaders/LoaderMode.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Mesh;
} // namespace Engine

namespace Quern {
class LoaderBase;
}

namespace Quern::Entity {

// The loading and assembly of one model: the avatar clone, its animator controller and its parts, kept
// assembled while the scripts change parts, avatar, controller or the whole content. A replaced loader is
// released only once its replacement is attached.
class ModelLoadState : public std::enable_shared_from_this<ModelLoadState> {
public:
    using PartMap = std::map<std::string, std::string>;

    ModelLoadState(int id, std::string avatarPath, std::string animatorPath, PartMap parts);
    ~ModelLoadState();

    // Requests the avatar, the controller and the parts; once all have finished the model is assembled and
    // `callback` runs with the id; inside the call when everything was loaded before.
    void LoadModel(LoaderMode mode, std::function<void(int)> callback, bool show);
    bool CheckLoadersCompleted() const;
    void OnAllLoadersCompleted();

    // Loads a part in place of the part of that type, whose objects stay until the new clone arrives.
    bool AddPart(const std::string& type, const std::string& path, PartLoadState::Callback callback);
    void DelPart(const std::string& type);
    // Takes the skeleton avatar of another template's animator.
    void ChangeAvatar(const std::string& path);
    void ChangeAnimator(const std::string& path);
    // One batch of changes with one callback; a later batch's callback replaces an unfinished one's.
    void ChangeParts(const PartMap& map, std::function<void()> callback);
    // ChangeParts, then removes the part types the map does not name, then the callback.
    void ChangeAllParts(const PartMap& map, std::function<void()> callback);
    void RemoveOldParts(const PartMap& map);
    // Scales the bind poses of the part's skinned meshes; scales compound.
    void ScaleModePart(const std::string& type, float scale);
    // Rebuilds the content through a hidden side state and swaps it in, keeping the model object.
    void ReplaceModel(const std::string& avatar, const std::string& animator, const PartMap& parts,
                      std::function<void()> callback);
    // Re-binds the animator keeping the state playing.
    void RebindAnimator();
    // Destroys the model object, releases the loaders and drops the pending callbacks.
    void DoDispose();

    int ModelID() const { return ID; }
    Engine::GameObject* ModelObject() const { return modelGO.Get(); }
    bool IsLoaded() const { return firstLoaded; }
    bool IsDisposed() const { return isDisposed; }
    bool IsReplacingModel() const { return isReplacingModel; }
    LoaderMode Mode() const { return loaderMode; }
    bool ShowOnLoaded() const { return showOnLoaded; }
    const std::vector<Engine::Ref<Engine::GameObject>>* PartNodes(const std::string& type) const;

private:
    void EarlyLoadCheck();
    void StartPolling();
    static Engine::Routine CheckLoading(std::weak_ptr<ModelLoadState> weak);
    void OnPartLoaded(const std::string& type, PartLoadState& part, bool firstLoad);
    void ApplyController(Engine::Animator& animator);
    void RebindAnimator(Engine::Animator& animator);
    static void RebindAnimatorReal(Engine::Animator& animator);
    bool ReplaceAvatar(LoaderBase& loader);
    void SwapReplacement(std::function<void()> callback);
    // Gives `loader` the answer it would have had, when it was complete before it was held.
    void Watch(const std::shared_ptr<LoaderBase>& loader,
               std::function<void(ModelLoadState&, LoaderBase&)> onAnswer);
    void AddOldLoader(const std::string& type, std::shared_ptr<LoaderBase> loader);
    void ReleaseOldLoaders();

    int ID;
    std::string PrefabPath;
    std::string AnimPath;
    PartMap initPartPaths;
    std::shared_ptr<LoaderBase> avatarLoader;
    std::shared_ptr<LoaderBase> animLoader;
    bool animLoaderApplied = false;
    std::map<std::string, std::shared_ptr<PartLoadState>> partLoadStates;
    std::map<std::string, std::vector<std::shared_ptr<LoaderBase>>> oldLoaders;
    std::shared_ptr<LoaderBase> newAvatarLoader;
    bool showOnLoaded = true;
    LoaderMode loaderMode = LoaderMode::Async;
    bool animNeedRebind = false;
    std::function<void(int)> loadCallback;
    std::function<void()> partsLoadCallback;
    bool loadingStarted = false;
    bool allLoadersIssued = false;
    bool firstLoaded = false;
    Engine::RoutineHandle checkCoroutine;
    bool isReplacingModel = false;
    std::shared_ptr<ModelLoadState> sideModelLoadState;
    Engine::Ref<Engine::GameObject> modelGO;
    bool isDisposed = false;
    // Meshes made by part scaling; each is dropped when a later scaling replaces it.
    std::vector<std::shared_ptr<Engine::Mesh>> scaledMeshes;
};

} // namespace Quern::Entity
