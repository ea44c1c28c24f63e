/*
 * Builds one model from an avatar template, an animator controller and separately loaded parts,
 * and applies later changes to it. LoadModel and the change methods issue loaders; loader answers
 * and a per-frame routine both lead to OnAllLoadersCompleted, which creates or updates the object,
 * rebinds the animator, runs the callbacks and releases replaced loaders. Those wait in oldLoaders
 * so their objects can stay on screen until then. A whole replacement is built in a second state
 * and swapped in. A state must be owned by a shared_ptr before it loads, since its callbacks rely
 * on weak_from_this.
 */
#include "entity/ModelLoadState.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AnimatorOverrideController.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "entity/ModelAux.h"
#include "foundation/loaders/LoaderBase.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/loaders/QResourceModule.h"

#include <utility>

namespace Quern::Entity {

using Engine::Animator;
using Engine::GameObject;

ModelLoadState::ModelLoadState(int id, std::string avatar, std::string animator, PartMap partPaths)
    : ID(id), PrefabPath(std::move(avatar)), AnimPath(std::move(animator)),
      initPartPaths(std::move(partPaths)) {}

ModelLoadState::~ModelLoadState() {
    DoDispose();
}

void ModelLoadState::Watch(const std::shared_ptr<LoaderBase>& loader,
                           std::function<void(ModelLoadState&, LoaderBase&)> onAnswer) {
    if (!loader) {
        return;
    }
    // The callback holds the state weakly: a disposed or released state is never called back. It is added
    // once the caller holds the loader, so that a loader complete already answers as the current one.
    std::weak_ptr<ModelLoadState> weak = weak_from_this();
    loader->AddCallback([weak, onAnswer = std::move(onAnswer)](bool, LoaderBase& l) {
        if (auto self = weak.lock(); self && !self->isDisposed) {
            onAnswer(*self, l);
        }
    });
}

void ModelLoadState::LoadModel(LoaderMode mode, std::function<void(int)> callback, bool show) {
    if (isDisposed || loadingStarted) {
        return;
    }
    showOnLoaded = show;
    loaderMode = mode;
    loadCallback = std::move(callback);
    loadingStarted = true;
    // Closed while loaders are being issued. Otherwise an avatar that completes at once would find
    // no unfinished loader, although the parts have not been requested yet, and the model would be
    // finished without them.
    allLoadersIssued = false;
    if (!avatarLoader && !PrefabPath.empty()) {
        // A glTF model is its own template; any other avatar names a template without its extension.
        const bool model = PrefabPath.ends_with(".glb") || PrefabPath.ends_with(".gltf");
        // For example hero/a becomes hero/a.prefab, while hero/a.glb is passed on unchanged.
        avatarLoader = LoaderFactory::LoadObject(model ? PrefabPath : PrefabPath + ".prefab", mode);
        Watch(avatarLoader, [](ModelLoadState& s, LoaderBase& l) {
            if (s.avatarLoader.get() == &l) {
                s.EarlyLoadCheck();
            }
        });
    }
    if (!animLoader && !AnimPath.empty()) {
        animLoader = LoaderFactory::LoadFile(AnimPath, mode);
        Watch(animLoader, [](ModelLoadState& s, LoaderBase& l) {
            if (s.animLoader.get() == &l) {
                s.EarlyLoadCheck();
            }
        });
    }
    std::weak_ptr<ModelLoadState> weak = weak_from_this();
    auto early = [weak](bool, LoaderBase&) {
        if (auto self = weak.lock()) {
            self->EarlyLoadCheck();
        }
    };
    for (const auto& [type, path] : initPartPaths) {
        if (!path.empty()) {
            auto part = std::make_shared<PartLoadState>(path, PartLoadState::Callback{});
            partLoadStates[type] = part;
            part->LoadPart(mode, early);
        }
    }
    allLoadersIssued = true;
    // Answers that came while the gate was closed were ignored, so completion has to be tested
    // again: a synchronous load can finish inside this call, and otherwise the routine takes over.
    if (mode == LoaderMode::Sync && CheckLoadersCompleted()) {
        OnAllLoadersCompleted();
    } else {
        StartPolling();
    }
}

// Asks for completion, not success, so a failed loader does not hold the model back; with no
// loader at all the answer is true. A pending newAvatarLoader is not considered, so an avatar
// change is not waited for.
bool ModelLoadState::CheckLoadersCompleted() const {
    if ((avatarLoader && !avatarLoader->IsCompleted) || (animLoader && !animLoader->IsCompleted)) {
        return false;
    }
    for (const auto& [type, part] : partLoadStates) {
        if (part->Loader && !part->Loader->IsCompleted) {
            return false;
        }
    }
    return true;
}

void ModelLoadState::EarlyLoadCheck() {
    if (allLoadersIssued && CheckLoadersCompleted()) {
        OnAllLoadersCompleted();
    }
}

void ModelLoadState::StartPolling() {
    if (QResourceModule* host = QResourceModule::Instance()) {
        checkCoroutine = host->StartRoutine(CheckLoading(weak_from_this()));
    } else {
        EarlyLoadCheck();
    }
}

Engine::Routine ModelLoadState::CheckLoading(std::weak_ptr<ModelLoadState> weak) {
    while (true) {
        {
            // The strong reference lives in this inner block alone. Held across co_await, it would
            // let the suspended routine keep a released state alive.
            auto self = weak.lock();
            if (!self) {
                co_return;
            }
            if (self->CheckLoadersCompleted()) {
                // Cleared first, so that OnAllLoadersCompleted does not stop the routine it is
                // being called from.
                self->checkCoroutine = {};
                self->OnAllLoadersCompleted();
                co_return;
            }
        }
        co_await Engine::NextFrame{};
    }
}

void ModelLoadState::OnAllLoadersCompleted() {
    if (isDisposed) {
        return;
    }
    // Callbacks may release the model: the state lives until this run ends.
    auto keep = shared_from_this();
    const bool first = !firstLoaded;
    if (first) {
        firstLoaded = true;
        GameObject* model = nullptr;
        if (avatarLoader) {
            model = avatarLoader->GetClone(&QResourceModule::GetTempLoadRoot().GetTransform());
        }
        if (model != nullptr) {
            model->SetName(PrefabPath);
            model->GetOrAddComponent<BrixFramework::ModelAux>();
        } else {
            Engine::Log::WarningOnce("model " + PrefabPath,
                                     "model " + PrefabPath +
                                         " did not load: its entity gets an empty object");
            // The placeholder gets no ModelAux, so the part, animator and Init steps below are
            // skipped and part callbacks stay unsent. The callbacks of the whole load still run,
            // so the caller is told even when the avatar failed.
            model = &GameObject::Create("--LoadFailed--" + PrefabPath);
        }
        model->SetActive(showOnLoaded);
        modelGO = model;
    }
    GameObject* model = modelGO.Get();
    auto* aux = model != nullptr ? model->GetComponent<BrixFramework::ModelAux>() : nullptr;
    // Collected and run after the loop, because a callback may add or delete a part and so change
    // partLoadStates while it is being walked.
    std::vector<std::pair<std::string, PartLoadState::Callback>> partCallbacks;
    if (aux != nullptr) {
        bool processed = false;
        for (auto& [type, part] : partLoadStates) {
            if (part->IsLoaded) {
                continue;
            }
            processed = true;
            part->IsLoaded = true;
            OnPartLoaded(type, *part, first);
            if (part->LoadCallback) {
                partCallbacks.emplace_back(type, std::exchange(part->LoadCallback, {}));
            }
        }
        // Comes after the parts are attached, so that the rebind includes their nodes. The
        // controller itself is set once per loader: a part added later causes a rebind with the
        // controller already in use.
        if ((first || processed || animNeedRebind) && animLoader) {
            animNeedRebind = false;
            Animator& animator = model->GetOrAddComponent<Animator>();
            if (!animLoaderApplied) {
                animLoaderApplied = true;
                ApplyController(animator);
                if (!first) {
                    // Another controller brings other parameters.
                    aux->RefreshParamList();
                }
            }
            RebindAnimator(animator);
        }
        if (first) {
            aux->Init(ID);
        }
    }
    // A loader's answer can finish the round while the routine is still waiting; left running, it
    // would carry out the round again.
    if (QResourceModule* host = QResourceModule::Instance(); host != nullptr && !checkCoroutine.IsDone()) {
        host->StopRoutine(checkCoroutine);
    }
    checkCoroutine = {};
    for (auto& [type, callback] : partCallbacks) {
        callback(type);
    }
    if (auto callback = std::exchange(loadCallback, {})) {
        callback(ID);
    }
    // Emptied before the call, so a callback that starts another change can store a new one
    // without it being lost or run twice.
    if (auto callback = std::exchange(partsLoadCallback, {})) {
        callback();
    }
    ReleaseOldLoaders();
}

void ModelLoadState::ApplyController(Animator& animator) {
    auto* asset = animLoader->ResultAs<Engine::RuntimeAnimatorController>();
    const bool wantsOverride = Engine::AssetPath::Lower(AnimPath).ends_with(".overridecontroller.q");
    if (wantsOverride && dynamic_cast<Engine::AnimatorOverrideController*>(asset) == nullptr) {
        asset = nullptr;
    }
    animator.SetRuntimeAnimatorController(asset);
}

void ModelLoadState::OnPartLoaded(const std::string& type, PartLoadState& part, bool firstLoad) {
    GameObject* model = modelGO.Get();
    GameObject* clone = nullptr;
    if (part.Loader && part.Loader->IsSuccess()) {
        clone = part.Loader->GetClone(&model->GetTransform());
    }
    if (clone == nullptr) {
        // The part it replaces stays on screen: so does the loader of its objects, and the failed one goes.
        if (auto it = oldLoaders.find(type);
            it != oldLoaders.end() && !it->second.empty() && !part.NodeList.empty()) {
            // With loader A behind the visible body and B failed, the list holds A and the part
            // holds B. After the exchange the part owns A again and the list holds B, which the
            // end of the round releases.
            std::shared_ptr<LoaderBase> failed = std::exchange(part.Loader, it->second.back());
            it->second.back() = std::move(failed);
        }
        return;
    }
    part.DestroyNodes(true);
    clone->SetName(part.PartPath);
    if (!firstLoad) {
        if (auto* aux = model->GetComponent<BrixFramework::ModelAux>()) {
            aux->OnPartLoaded(clone);
        }
    }
    part.NodeList.emplace_back(clone);
    for (auto* skinned : clone->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true)) {
        GameObject& piece = skinned->GetGameObject();
        if (&piece != clone) {
            part.NodeList.emplace_back(&piece);
            // The pieces become siblings of the clone and keep their world pose. Destroying the
            // clone no longer removes them, so each is listed: a clone C with skinned pieces S and
            // T gives C, S, T. The test above keeps a clone that is itself skinned from being
            // listed twice.
            piece.GetTransform().SetParent(clone->GetTransform().Parent(), true);
        }
    }
}

void ModelLoadState::RebindAnimator() {
    GameObject* model = modelGO.Get();
    if (isDisposed || model == nullptr) {
        return;
    }
    if (auto* animator = model->GetComponent<Animator>()) {
        RebindAnimator(*animator);
    }
}

// Rebinding is done with the model active in the hierarchy. An active model needs nothing; one
// switched off under an active parent, or without a parent, is switched on for the duration.
void ModelLoadState::RebindAnimator(Animator& animator) {
    GameObject& model = *modelGO;
    Engine::Transform* parent = model.GetTransform().Parent();
    if (model.ActiveInHierarchy()) {
        RebindAnimatorReal(animator);
    } else if (parent == nullptr || parent->GetGameObject().ActiveInHierarchy()) {
        model.SetActive(true);
        RebindAnimatorReal(animator);
        model.SetActive(false);
    } else {
        // An ancestor is inactive, so activating the model would not help. It is moved under the
        // temporary root for the rebind and then returned with its own active flag and world pose
        // unchanged.
        const bool wasActive = model.ActiveSelf();
        Engine::Ref<Engine::Transform> home = parent;
        model.GetTransform().SetParent(&QResourceModule::GetTempLoadRoot().GetTransform(), true);
        model.SetActive(true);
        RebindAnimatorReal(animator);
        model.SetActive(wasActive);
        model.GetTransform().SetParent(home.Get(), true);
    }
}

// Rebinding resets the animator, so the state of layer 0 is noted first and resumed at the same
// normalized time: 2.25 means a quarter into the third loop and is played from there. Other layers
// are not restored.
void ModelLoadState::RebindAnimatorReal(Animator& animator) {
    const Engine::AnimatorStateInfo state = animator.GetCurrentAnimatorStateInfo(0);
    const Engine::AnimatorCullingMode culling = animator.cullingMode;
    // Culling could keep an off-screen model from being posed, so it is off until the small Update
    // below has applied the pose at once instead of in the next frame.
    animator.cullingMode = Engine::AnimatorCullingMode::AlwaysAnimate;
    animator.Rebind();
    if (state.normalizedTime > 0) {
        animator.Play(state.fullPathHash, 0, state.normalizedTime);
    }
    animator.Update(0.001f);
    animator.cullingMode = culling;
}

bool ModelLoadState::AddPart(const std::string& type, const std::string& path,
                             PartLoadState::Callback callback) {
    if (isDisposed || type.empty() || path.empty() || isReplacingModel) {
        return false;
    }
    std::shared_ptr<PartLoadState> old;
    if (auto it = partLoadStates.find(type); it != partLoadStates.end()) {
        old = it->second;
    }
    auto part = std::make_shared<PartLoadState>(path, std::move(callback));
    if (old) {
        // EmplaceFrom hands over what the old part shows, so it stays visible until the new clone
        // arrives; the loader behind it is parked until the end of that round. The old part may be
        // disposed only afterwards.
        AddOldLoader(type, part->EmplaceFrom(*old));
    }
    partLoadStates[type] = part;
    std::weak_ptr<ModelLoadState> weak = weak_from_this();
    part->LoadPart(LoaderMode::Async, [weak](bool, LoaderBase&) {
        if (auto self = weak.lock()) {
            self->EarlyLoadCheck();
        }
    });
    if (old) {
        old->DoDispose();
    }
    return true;
}

void ModelLoadState::DelPart(const std::string& type) {
    auto it = partLoadStates.find(type);
    if (it == partLoadStates.end()) {
        return;
    }
    std::shared_ptr<PartLoadState> part = std::move(it->second);
    partLoadStates.erase(it);
    part->DoDispose();
}

// Exchanges the Avatar asset of the existing animator and leaves the meshes as they are. It needs
// a model that has already been built, so a change asked for earlier is ignored.
void ModelLoadState::ChangeAvatar(const std::string& path) {
    if (isDisposed || path.empty() || isReplacingModel || !avatarLoader || !modelGO) {
        return;
    }
    AddOldLoader("avatar", newAvatarLoader);
    newAvatarLoader = LoaderFactory::LoadObject(path, LoaderMode::Async);
    Watch(newAvatarLoader, [](ModelLoadState& s, LoaderBase& l) {
        // Only the latest change counts: an earlier one answering late is ignored.
        if (s.newAvatarLoader.get() == &l && s.ReplaceAvatar(l)) {
            s.animNeedRebind = true;
            s.EarlyLoadCheck();
        }
    });
}

bool ModelLoadState::ReplaceAvatar(LoaderBase& loader) {
    auto* templateObject = dynamic_cast<LoaderObject&>(loader).Asset();
    auto* source = templateObject != nullptr ? templateObject->GetComponent<Animator>() : nullptr;
    auto* target = modelGO ? modelGO->GetComponent<Animator>() : nullptr;
    if (source == nullptr || source->GetAvatar() == nullptr || target == nullptr) {
        return false;
    }
    target->SetAvatar(source->GetAvatar());
    return true;
}

void ModelLoadState::ChangeAnimator(const std::string& path) {
    if (isDisposed || path.empty() || isReplacingModel) {
        return;
    }
    AddOldLoader("animator", animLoader);
    animLoaderApplied = false;
    AnimPath = path;
    animLoader = LoaderFactory::LoadFile(path, LoaderMode::Async);
    Watch(animLoader, [](ModelLoadState& s, LoaderBase& l) {
        if (s.animLoader.get() == &l) {
            s.animNeedRebind = true;
            s.EarlyLoadCheck();
        }
    });
}

void ModelLoadState::ChangeParts(const PartMap& map, std::function<void()> callback) {
    if (isDisposed) {
        return;
    }
    allLoadersIssued = false;
    // An earlier callback that has not run yet is overwritten and will not be called.
    partsLoadCallback = std::move(callback);
    for (const auto& [type, path] : map) {
        if (type == "avatar") {
            ChangeAvatar(path);
        } else if (type == "animator") {
            ChangeAnimator(path);
        } else {
            AddPart(type, path, {});
        }
    }
    allLoadersIssued = true;
    if (!checkCoroutine.IsDone()) {
        return;
    }
    if (CheckLoadersCompleted()) {
        OnAllLoadersCompleted();
    } else {
        StartPolling();
    }
}

void ModelLoadState::ChangeAllParts(const PartMap& map, std::function<void()> callback) {
    if (isDisposed) {
        return;
    }
    std::weak_ptr<ModelLoadState> weak = weak_from_this();
    // The callback is stored in this same state, so a strong reference would be a cycle that keeps
    // it alive. Old parts are removed before the caller is told.
    ChangeParts(map, [weak, map, callback = std::move(callback)] {
        if (auto self = weak.lock()) {
            self->RemoveOldParts(map);
        }
        if (callback) {
            callback();
        }
    });
}

// With body, hair and weapon present and a map of body and face, hair and weapon go. A type listed
// with an empty path counts as listed, so its present part stays.
void ModelLoadState::RemoveOldParts(const PartMap& map) {
    if (isDisposed) {
        return;
    }
    // Gathered first because DelPart erases from the map being walked.
    std::vector<std::string> gone;
    for (const auto& [type, part] : partLoadStates) {
        if (!map.contains(type)) {
            gone.push_back(type);
        }
    }
    for (const std::string& type : gone) {
        DelPart(type);
    }
}

void ModelLoadState::ScaleModePart(const std::string& type, float scale) {
    auto it = partLoadStates.find(type);
    if (it == partLoadStates.end()) {
        return;
    }
    for (const auto& node : it->second->NodeList) {
        auto* skinned = node ? node->GetComponent<Engine::SkinnedMeshRenderer>() : nullptr;
        Engine::Mesh* mesh = skinned != nullptr ? skinned->sharedMesh.Get() : nullptr;
        if (mesh == nullptr) {
            continue;
        }
        // The mesh may be shared with other users of the asset, so a copy is scaled. Scaling
        // starts from the mesh in use, so 2 followed by 3 gives 6.
        std::shared_ptr<Engine::Mesh> copy = mesh->Copy();
        for (Engine::Matrix4x4& pose : copy->bindposes) {
            for (auto& row : pose.m) {
                for (float& v : row) {
                    // A bind pose takes a vertex into the space of its bone, so scaling it makes
                    // the part grow around its bones while the skeleton stays. The factor reaches
                    // the whole matrix, and the corner element is then set back to 1 to keep it
                    // affine.
                    v *= scale;
                }
            }
            pose.m[3][3] = 1;
        }
        skinned->sharedMesh = copy;
        // A copy made by an earlier scaling is freed; the asset's own mesh never is.
        std::erase_if(scaledMeshes, [mesh](const auto& m) { return m.get() == mesh; });
        scaledMeshes.push_back(std::move(copy));
    }
}

// Builds the new model in a hidden side state while the present one stays in use, then swaps the
// contents.
void ModelLoadState::ReplaceModel(const std::string& avatar, const std::string& animator,
                                  const PartMap& parts, std::function<void()> callback) {
    if (isDisposed || !modelGO || avatar.empty()) {
        return;
    }
    if (sideModelLoadState) {
        std::exchange(sideModelLoadState, nullptr)->DoDispose();
    }
    isReplacingModel = true;
    sideModelLoadState = std::make_shared<ModelLoadState>(0, avatar, animator, parts);
    std::weak_ptr<ModelLoadState> weak = weak_from_this();
    std::weak_ptr<ModelLoadState> side = sideModelLoadState;
    sideModelLoadState->LoadModel(
        LoaderMode::Async,
        [weak, side, callback = std::move(callback)](int) {
            auto self = weak.lock();
            if (self && self->sideModelLoadState == side.lock()) {
                self->SwapReplacement(callback);
                self->isReplacingModel = false;
            }
        },
        false);
}

void ModelLoadState::SwapReplacement(std::function<void()> callback) {
    std::shared_ptr<ModelLoadState> side = sideModelLoadState;
    GameObject* target = modelGO.Get();
    GameObject* source = side ? side->modelGO.Get() : nullptr;
    Animator* targetAnimator = target != nullptr ? target->GetComponent<Animator>() : nullptr;
    Animator* sourceAnimator = source != nullptr ? source->GetComponent<Animator>() : nullptr;
    if (targetAnimator != nullptr && sourceAnimator != nullptr) {
        // The side keeps this state's pending avatar change for release; its template becomes ours.
        side->AddOldLoader("avatar", std::exchange(side->newAvatarLoader, newAvatarLoader));
        // avatarLoader of this state stays where it is: the surviving object is a clone of its
        // template. The side's loader moves over because the avatar taken from it is about to be
        // used here.
        newAvatarLoader = std::exchange(side->avatarLoader, nullptr);
        std::swap(animLoader, side->animLoader);
        std::swap(animLoaderApplied, side->animLoaderApplied);
        // Swapping, not moving, leaves the old parts and loaders with the side, whose disposal
        // then releases them.
        std::swap(partLoadStates, side->partLoadStates);
        std::swap(oldLoaders, side->oldLoaders);
        Engine::Transform& t = target->GetTransform();
        Engine::Transform& s = source->GetTransform();
        s.SetParent(&t, true);
        s.SetLocalPosition(Engine::Vector3::Zero());
        // Noted before the new children arrive, since afterwards old and new could not be told
        // apart. The source is left out, being itself a child of the target by now.
        std::vector<Engine::Ref<Engine::Transform>> oldChildren;
        for (int i = 0; i < t.ChildCount(); ++i) {
            if (&t.GetChild(i) != &s) {
                oldChildren.emplace_back(&t.GetChild(i));
            }
        }
        while (s.ChildCount() > 0) {
            s.GetChild(0).SetParent(&t, true);
        }
        for (const auto& child : oldChildren) {
            if (child) {
                child->SetParent(&s, true);
            }
        }
        Engine::Avatar* avatar = targetAnimator->GetAvatar();
        targetAnimator->SetAvatar(sourceAnimator->GetAvatar());
        sourceAnimator->SetAvatar(avatar);
        Engine::Ref<Engine::RuntimeAnimatorController> controller =
            targetAnimator->GetRuntimeAnimatorController();
        // Held while neither animator does.
        std::shared_ptr<Engine::Object> held =
            controller ? controller->shared_from_this() : std::shared_ptr<Engine::Object>();
        targetAnimator->SetRuntimeAnimatorController(sourceAnimator->GetRuntimeAnimatorController());
        sourceAnimator->SetRuntimeAnimatorController(controller.Get());
        RebindAnimator(*targetAnimator);
        if (auto* aux = target->GetComponent<BrixFramework::ModelAux>()) {
            aux->ReInitAfterReplace();
        }
    }
    // Without an animator on either side the swap is abandoned and the old content stays.
    sideModelLoadState = nullptr;
    // Frees the old content after a swap, or the new content after an abandoned one; the callback
    // runs in both cases.
    if (side) {
        side->DoDispose();
    }
    if (callback) {
        callback();
    }
}

const std::vector<Engine::Ref<GameObject>>* ModelLoadState::PartNodes(const std::string& type) const {
    auto it = partLoadStates.find(type);
    return it != partLoadStates.end() ? &it->second->NodeList : nullptr;
}

void ModelLoadState::AddOldLoader(const std::string& type, std::shared_ptr<LoaderBase> loader) {
    if (!loader) {
        return;
    }
    auto& list = oldLoaders[type];
    if (std::ranges::find(list, loader) == list.end()) {
        list.push_back(std::move(loader));
    }
}

void ModelLoadState::ReleaseOldLoaders() {
    for (auto& [type, list] : std::exchange(oldLoaders, {})) {
        for (auto& loader : list) {
            LoaderFactory::ReleaseLoader(loader, false);
        }
    }
}

void ModelLoadState::DoDispose() {
    if (isDisposed) {
        return;
    }
    // Set first, so answers arriving during the teardown do nothing and a nested call returns.
    isDisposed = true;
    if (GameObject* model = modelGO.Get()) {
        model->SetActive(false);
        Engine::Object::Destroy(model);
    }
    modelGO = nullptr;
    for (auto* loader : {&avatarLoader, &animLoader}) {
        if (*loader) {
            LoaderFactory::ReleaseLoader(*loader, false);
            loader->reset();
        }
    }
    for (auto& [type, part] : std::exchange(partLoadStates, {})) {
        part->DoDispose();
    }
    ReleaseOldLoaders();
    if (newAvatarLoader) {
        LoaderFactory::ReleaseLoader(newAvatarLoader, false);
        newAvatarLoader.reset();
    }
    // Cleared without being called: whoever waits for a disposed model gets no answer.
    loadCallback = {};
    partsLoadCallback = {};
    if (auto side = std::exchange(sideModelLoadState, nullptr)) {
        side->DoDispose();
    }
}

} // namespace Quern::Entity
