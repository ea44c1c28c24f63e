/*
 * Loads a cutscene prefab by name, prepares it and plays it. Load first releases the previous
 * movie; the loader's clone then passes through OnLoaderLoaded, which keeps it, and OnMovieLoaded,
 * which finds the cutscene, hooks its events and parks it inactive under the root. Start applies
 * the hidden layers and actors just before playing, so they must be set by then. Other actors must
 * be added after Load, because releasing empties their list.
 */
#include "world/MovieFactory.h"

#include "camera/BrixCameraManager.h"
#include "camera/CameraGroup.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "entity/ModelAux.h"
#include "entity/ModelQualityHelper.h"
#include "foundation/EngineUtils.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/loaders/QResourceModule.h"
#include "kits/cutscene/CutsceneShot.h"
#include "kits/cutscene/TrackGroup.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "ui/UIModule.h"

namespace Quern::Movie {

MovieFactory::MovieFactory() {
    EntityRoot();
}

Engine::Transform& MovieFactory::EntityRoot() {
    // While the reference is empty the root is looked up by name first, so an existing MovieRoot
    // is reused before a new one is created.
    if (!_entityRoot) {
        Engine::GameObject* found = Engine::GameObject::Find("MovieRoot");
        _entityRoot = found != nullptr ? &found->GetTransform()
                                       : &Engine::GameObject::Create("MovieRoot").GetTransform();
    }
    return *_entityRoot;
}

void MovieFactory::LoadMovie(const std::string& name) {
    if (Instance) {
        Instance->Load(name);
    }
}

void MovieFactory::ReleaseMovie() {
    if (Instance) {
        Instance->Release();
    }
}

void MovieFactory::AddCullingMask(int layer) {
    if (Instance) {
        Instance->cullingSet.insert(layer);
    }
}

void MovieFactory::DelCullingMask(int layer) {
    if (Instance) {
        Instance->cullingSet.erase(layer);
    }
}

void MovieFactory::SetPlayerActor(Engine::GameObject* player, bool isOther) {
    if (!Instance) {
        return;
    }
    // The order of calls matters for other actors: the first one added fills the group numbered 1,
    // the second the group numbered 2. The player's actor is a single slot that a later call
    // overwrites.
    if (isOther) {
        Instance->otherActors.emplace_back(player);
    } else {
        Instance->playerActor = player;
    }
}

void MovieFactory::StartMovie() {
    if (Instance) {
        Instance->Start();
    }
}

void MovieFactory::SkipMovie() {
    if (Instance && Instance->cutscene) {
        Instance->cutscene->Skip();
    }
}

// Works without an Instance, since it acts on the camera group's main camera and not on the movie.
void MovieFactory::SetMainCameraActive(bool enabled) {
    BrixFramework::CameraGroup* group = BrixFramework::BrixCameraManager::CameraGrp();
    if (Engine::Camera* camera = group != nullptr ? group->mainCamera.Get() : nullptr) {
        camera->SetEnabled(enabled);
    }
}

void MovieFactory::SetCameraAOIWatcher(Engine::Transform* watcher) {
    // The watcher is stored on the cutscene itself, so a call made before loading has ended has no
    // effect.
    if (Instance && Instance->cutscene) {
        Instance->cutscene->cameraFollower = watcher;
    }
}

void MovieFactory::SyncPostProcessingProfile() {
    Kits::Cutscene::Cutscene* player = Instance ? Instance->cutscene.Get() : nullptr;
    Engine::Camera* cam = BrixFramework::BrixCameraManager::Instance().GetDefaultCamera();
    auto* pp = cam != nullptr ? cam->GetGameObject().GetComponent<PostProcessing::PostProcessingBehaviour>()
                              : nullptr;
    // When the cutscene, the effects component or its profile is missing, or the effects are off,
    // the cutscene keeps whatever profile it inherited before.
    if (player == nullptr || pp == nullptr || !pp->IsActiveAndEnabled() || !pp->profile) {
        return;
    }
    // The changes below go to a clone, because the game camera goes on using the original profile.
    std::shared_ptr<PostProcessing::PostProcessingProfile> copy = pp->profile->Clone();
    copy->colorTint.settings().tintColor = Engine::Color::White();
    copy->radialBlur.set_enabled(false);
    copy->tiltShiftBlur.set_enabled(false);
    copy->colorTint.set_enabled(false);
    player->ppProfileInherited = std::move(copy);
}

void MovieFactory::RestorePostProcessingProfile() {
    if (Kits::Cutscene::Cutscene* player = Instance ? Instance->cutscene.Get() : nullptr) {
        player->ppProfileInherited = nullptr;
    }
}

void MovieFactory::ApplyShotProfile(Kits::Cutscene::Cutscene& player, Kits::Cutscene::CutsceneShot& shot) {
    const std::shared_ptr<Engine::Asset>& chosen =
        shot.ppProfile ? shot.ppProfile : player.ppProfileInherited;
    // The profile is held as a general asset; one of another type casts to null and leaves the
    // shot's camera as it was.
    auto profile = std::dynamic_pointer_cast<PostProcessing::PostProcessingProfile>(chosen);
    auto* cam = shot.GetGameObject().GetComponent<Engine::Camera>();
    if (profile == nullptr || cam == nullptr) {
        return;
    }
    cam->GetGameObject().GetOrAddComponent<PostProcessing::PostProcessingBehaviour>().SetProfile(
        std::move(profile));
}

void MovieFactory::Load(const std::string& name) {
    // Must come before the name is stored, because Release clears curName and TemplatePath is
    // built from it.
    Release();
    curName = name;
    if (!IsAsyc) {
        LoadSync();
        return;
    }
    if (QResourceModule* host = QResourceModule::Instance()) {
        loadRoutine = host->StartRoutine(LoadAsync());
    }
}

void MovieFactory::LoadSync() {
    ClearLoader();
    curResourceLoader = LoaderFactory::LoadObject(TemplatePath(), LoaderMode::Sync);
    EngineUtils::Destroy(movieObj.Get());
    // No callback was given to the loader, so both completion steps run here by hand, in the same
    // order as in the asynchronous path.
    OnLoaderLoaded(true, *curResourceLoader);
    OnMovieLoaded();
}

Engine::Routine MovieFactory::LoadAsync() {
    ClearLoader();
    IsLoading = true;
    // The callback and the routine hold the factory weakly: a pending load does not keep it alive,
    // and neither touches it once it is gone.
    std::weak_ptr<MovieFactory> self = Instance;
    curResourceLoader =
        LoaderFactory::LoadObject(TemplatePath(), LoaderMode::Async, [self](bool isOk, LoaderBase& loader) {
            if (auto factory = self.lock()) {
                factory->OnLoaderLoaded(isOk, loader);
            }
        });
    // This copy keeps the loader alive for the wait below even if ClearLoader drops the member in
    // the meantime.
    const std::shared_ptr<LoaderBase> loader = curResourceLoader;
    while (!loader->IsCompleted) {
        co_await Engine::NextFrame{};
    }
    if (auto factory = self.lock()) {
        factory->OnMovieLoaded();
        factory->loadRoutine = {};
    }
}

// The routine is stopped first, so an abandoned load cannot reach OnMovieLoaded later. The
// player's actor, the hidden layers and the two callbacks survive a release and apply to the next
// movie; the other actors do not.
void MovieFactory::Release() {
    if (loadRoutine) {
        if (QResourceModule* host = QResourceModule::Instance()) {
            host->StopRoutine(loadRoutine);
        }
        loadRoutine = {};
    }
    IsLoading = false;
    ClearLoader();
    curName.clear();
    otherActors.clear();
    EngineUtils::Destroy(movieObj.Get());
    movieObj = nullptr;
    cutscene = nullptr;
}

void MovieFactory::ClearLoader() {
    // Moving empties the member before the release, so a callback fired by the release no longer
    // matches it and OnLoaderLoaded ignores it.
    if (auto loader = std::move(curResourceLoader)) {
        LoaderFactory::ReleaseLoader(loader, true);
    }
}

void MovieFactory::OnLoaderLoaded(bool succ, LoaderBase& loader) {
    // A loader released meanwhile belongs to no cutscene of ours.
    if (!succ || curResourceLoader.get() != &loader) {
        return;
    }
    EngineUtils::Destroy(movieObj.Get());
    movieObj = nullptr;
    // A clone is taken only from an object loader that has a result, no error and is not being
    // disposed. Otherwise movieObj stays null, OnMovieLoaded returns early and LoadFinishCallback
    // is not called.
    if (dynamic_cast<LoaderObject*>(&loader) != nullptr && !loader.IsError && loader.HasResult() &&
        !loader.IsReadyDisposed) {
        movieObj = loader.GetClone();
        if (movieObj) {
            movieObj->SetName(curName);
        }
    }
}

void MovieFactory::OnMovieLoaded() {
    IsLoading = false;
    Engine::GameObject* clone = movieObj.Get();
    if (clone == nullptr) {
        return;
    }
    // The search includes inactive objects, and the first cutscene found is the one played.
    auto found = clone->GetComponentsInChildren<Kits::Cutscene::Cutscene>(true);
    cutscene = found.empty() ? nullptr : found.front();
    if (Kits::Cutscene::Cutscene* player = cutscene.Get()) {
        std::weak_ptr<MovieFactory> self = Instance;
        player->Finished.Add([self](Kits::Cutscene::Cutscene*) {
            auto factory = self.lock();
            if (factory && factory->PlayFinishCallback) {
                // Called through a copy, so a script that replaces PlayFinishCallback from inside
                // the call does not destroy the function being run.
                const auto callback = factory->PlayFinishCallback;
                callback();
            }
        });
        player->ShotBegan.Add([](Kits::Cutscene::Cutscene* sender, Kits::Cutscene::CutsceneShot* shot) {
            ApplyShotProfile(*sender, *shot);
        });
    }
    // The movie stays hidden from here until Start switches it on.
    clone->SetActive(false);
    clone->GetTransform().SetParent(&EntityRoot(), true);
    // Only direct children of "Others" that carry a canvas themselves are fitted to the screen.
    if (Engine::Transform* others = clone->GetTransform().Find("Others")) {
        for (int i = 0; i < others->ChildCount(); ++i) {
            Engine::GameObject& child = others->GetChild(i).GetGameObject();
            if (child.GetComponent<Engine::Canvas>() != nullptr) {
                UI::UIModule::FitScreen(&child);
            }
        }
    }
    if (LoadFinishCallback) {
        const auto callback = LoadFinishCallback;
        callback();
    }
}

void MovieFactory::Start() {
    Engine::GameObject* clone = movieObj.Get();
    if (clone == nullptr) {
        return;
    }
    unsigned masks = 0;
    // Builds one bit per hidden layer: layers 5 and 8 give 32 + 256 = 288, and those bits are
    // cleared from each camera's mask below. Negative layers are skipped, and 33 wraps to bit 1.
    for (int layer : cullingSet) {
        if (layer >= 0) {
            masks |= 1u << (layer % 32);
        }
    }
    Engine::Camera* defaultCamera = BrixFramework::BrixCameraManager::GetMainCamera();
    for (std::string_view childName : {"Cameras", "Characters"}) {
        Engine::Transform* child = clone->GetTransform().Find(childName);
        if (child == nullptr) {
            continue;
        }
        for (Engine::Camera* camera : child->GetGameObject().GetComponentsInChildren<Engine::Camera>(true)) {
            // Cutscene cameras take over the main camera's depth; without a main camera they keep
            // their own.
            if (defaultCamera != nullptr) {
                camera->depth = defaultCamera->depth;
            }
            camera->cullingMask = static_cast<int>(static_cast<unsigned>(camera->cullingMask) & ~masks);
        }
    }
    // Comes before the cutscene check, so a movie without a cutscene component is still shown,
    // just not played.
    clone->SetActive(true);
    Kits::Cutscene::Cutscene* player = cutscene.Get();
    if (player == nullptr) {
        return;
    }
    for (Kits::Cutscene::TrackGroup* group : player->TrackGroups()) {
        const std::string& name = group->GetGameObject().Name();
        Engine::GameObject* actor = nullptr;
        if (name == "Self Track Group") {
            actor = playerActor.Get();
        } else if (name.starts_with("Other Track Group") && !name.empty()) {
            // The last character picks the actor, counted from 1: "Other Track Group 2" gives n =
            // 2 and otherActors[1]. With only one actor added, 2 is out of range and that group is
            // left as authored.
            const char last = name.back();
            const int n = last - '0';
            if (last >= '0' && last <= '9' && n > 0 && n <= static_cast<int>(otherActors.size())) {
                actor = otherActors[n - 1].Get();
            }
        }
        if (actor != nullptr) {
            SetGroupActor(*group, *actor);
        }
    }
    player->Play();
}

void MovieFactory::SetGroupActor(Kits::Cutscene::TrackGroup& group, Engine::GameObject& player) {
    player.AddComponent<BrixFramework::ModelQualityHelper>();
    Engine::Transform& t = player.GetTransform();
    // The actor takes the placeholder's position and rotation before the placeholder is switched
    // off. Its direct children move to layer 0; deeper objects and the actor itself keep their
    // layers. Without a placeholder the actor stays where it is but still drives the group.
    if (Engine::Transform* placeholder = group.Placeholder()) {
        t.SetPosition(placeholder->Position());
        t.SetRotation(placeholder->Rotation());
        for (int i = 0; i < t.ChildCount(); ++i) {
            t.GetChild(i).GetGameObject().SetLayer(0);
        }
        placeholder->GetGameObject().SetActive(false);
    }
    group.SetActor(&t);
    if (auto* model = player.GetComponentInChildren<BrixFramework::ModelAux>(true)) {
        model->ShowAllParts();
    }
}

} // namespace Quern::Movie
