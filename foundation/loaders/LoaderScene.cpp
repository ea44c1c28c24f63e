/*
 * Loads a scene in two stages: first the file loader for its bundle, then an additive scene load
 * by name. A handler on the scene manager picks out the scene that arrived and stores its handle,
 * by which unloading later recognises the same scene. The load routine finishes with an empty
 * result on failure and with the file loader on success. The handlers capture the loader itself,
 * so they are taken off after loading, on disposal and on destruction.
 */
#include "foundation/loaders/LoaderScene.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/settings/GameConst.h"

#include <algorithm>

namespace Quern {

namespace {

// Searches depth first and tests an object before its children, so a tagged parent is returned
// rather than a tagged child. Null means that nothing below carries the tag.
Engine::GameObject* FindTagged(Engine::Transform& t, std::string_view tag) {
    if (t.GetGameObject().CompareTag(tag)) {
        return &t.GetGameObject();
    }
    for (int i = 0; i < t.ChildCount(); ++i) {
        if (Engine::GameObject* hit = FindTagged(t.GetChild(i), tag)) {
            return hit;
        }
    }
    return nullptr;
}

} // namespace

LoaderScene::~LoaderScene() {
    StopListening();
}

void LoaderScene::Init(std::shared_ptr<LoaderFactory> f, std::string_view url, LoaderMode m) {
    LoaderBase::Init(std::move(f), url, m);
    sceneName = Engine::AssetPath::FileNameWithoutExtension(url);
}

float LoaderScene::Progress() const {
    return loaderFile ? loaderFile->Progress() : progress;
}

// Zero stands for no handler, so a second call does nothing.
void LoaderScene::StopListening() {
    if (loadedHandler != 0) {
        Engine::SceneManager::RemoveHandler(loadedHandler);
        loadedHandler = 0;
    }
    if (unloadedHandler != 0) {
        Engine::SceneManager::RemoveHandler(unloadedHandler);
        unloadedHandler = 0;
    }
}

Engine::Routine LoaderScene::CoLoad() {
    // Keeps the loader alive while the routine is suspended between frames.
    auto keep = shared_from_this();
    loaderFile = LoaderFactory::LoadFile(Url, mode);
    while (!loaderFile->IsCompleted) {
        co_await Engine::NextFrame{};
    }
    if (loaderFile->IsError) {
        OnFinish({});
        LoaderFactory::ReleaseLoader(loaderFile, true);
        loaderFile.reset();
        co_return;
    }
    // The handler gets a weak pointer, because a shared one would keep the loader alive for as
    // long as the handler is registered.
    std::weak_ptr<LoaderBase> weak = keep;
    // Registered before the load starts, so the loaded event cannot be missed. The first scene
    // with the exact name sets the handle, and later events are ignored.
    loadedHandler =
        Engine::SceneManager::AddLoadedHandler([this, weak](Engine::Scene& scene, Engine::LoadSceneMode) {
            if (weak.expired() || sceneHandle != 0) {
                return;
            }
            if (scene.Name() == sceneName) {
                sceneHandle = scene.Handle();
            } else if (Engine::AssetPath::Lower(scene.Name()) == sceneName) {
                nameMismatch = true;
            }
        });
    auto op = Engine::SceneLoader::LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive);
    while (!op->IsDone()) {
        co_await Engine::NextFrame{};
    }
    StopListening();
    if (sceneHandle == 0) {
        // Not in the bundle, or named with other letter case: an error instead of a wait without end.
        Engine::Log::Error(
            "scene " + sceneName +
            (nameMismatch ? " differs in letter case from its bundle's scene" : " was not loaded"));
        OnFinish({});
        co_return;
    }
    // The scene is looked up by handle on each pass instead of keeping the pointer, since it may
    // go away while this routine waits. The loop also ends when it is gone, hence the second
    // lookup below.
    while (Engine::Scene* scene = Engine::SceneManager::FindScene(sceneHandle)) {
        if (scene->IsLoaded()) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    Engine::Scene* scene = Engine::SceneManager::FindScene(sceneHandle);
    if (scene == nullptr) {
        OnFinish({});
        co_return;
    }
    // At most one tagged object is removed, as the loop stops at the first root that contains one.
    for (Engine::GameObject* root : scene->GetRootGameObjects()) {
        if (Engine::GameObject* editorOnly = FindTagged(root->GetTransform(), "EditorOnly")) {
            Engine::Object::Destroy(editorOnly);
            break;
        }
    }
    // Made active before finishing, so whoever waits for the result finds the scene already
    // active.
    Engine::SceneManager::SetActiveScene(*scene);
    OnFinish(std::shared_ptr<LoaderBase>(loaderFile));
}

void LoaderScene::UnloadAsync(std::function<void()> callback) {
    std::weak_ptr<LoaderBase> weak = shared_from_this();
    auto kept = std::make_shared<std::function<void()>>(std::move(callback));
    unloadedHandler = Engine::SceneManager::AddUnloadedHandler([this, weak, kept](Engine::Scene& scene) {
        auto self = weak.lock();
        // Only this loader's scene counts.
        if (!self || scene.Handle() != sceneHandle) {
            return;
        }
        if (*kept) {
            (*kept)();
        }
        StopListening();
        ForceDispose();
    });
    // If no unload starts, there is no event to wait for and the handler is taken off at once.
    if (!Engine::SceneLoader::UnloadSceneAsync(sceneName)) {
        StopListening();
    }
}

void LoaderScene::DoDispose() {
    StopListening();
    if (LuaEngine::GameConst::IsLoadFromBundle() && loaderFile) {
        LoaderFactory::ReleaseLoader(loaderFile, false);
    }
    loaderFile.reset();
    ResultObject.reset();
}

} // namespace Quern
