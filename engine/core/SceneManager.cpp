/*
 * Owns the loaded scenes, tracks which one is active and tells handlers about loads, unloads and
 * changes of the active scene. A separate kept scene, created on first need, holds objects that
 * outlive scene changes; it is not in `scenes`, so counting, lookup by name and unloading pass it
 * by. Handler lists are copied before they are called, so a handler may add or remove handlers.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

namespace {

constexpr int kKeptHandle = -1;

void DestroyRoots(Scene& scene) {
    // Destroying one root may destroy others, so they are held as Refs and those that read as null
    // are skipped.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : scene.GetRootGameObjects()) {
        roots.emplace_back(go);
    }
    for (auto& r : roots) {
        if (GameObject* go = r.Get()) {
            ObjectLifetime::DestroyNow(*go);
        }
    }
}

} // namespace

Scene& SceneManager::Kept() {
    if (!kept) {
        kept = std::make_unique<Scene>(kKeptHandle, "DontDestroyOnLoad", "");
    }
    return *kept;
}

Scene& SceneManager::KeptScene() {
    return Kept();
}

Scene& SceneManager::CreateScene(std::string_view name, LoadSceneMode mode, std::string_view path) {
    if (mode == LoadSceneMode::Single) {
        // Unloading the active scene activates the next one in the list. With A active and B
        // loaded, a Single load reports A to B, then unloads B without a report, and finally
        // reports the new scene with a null previous one.
        while (!scenes.empty()) {
            UnloadScene(*scenes.front());
        }
    }
    scenes.push_back(std::make_unique<Scene>(nextHandle++, name, path));
    Scene& scene = *scenes.back();
    // The first scene becomes active even when loaded additively. This happens before the loaded
    // handlers run, so they already see it as active.
    if (mode == LoadSceneMode::Single || active == nullptr) {
        SetActive(&scene);
        Time::MarkLevelLoaded();
    }
    auto handlers = loadedHandlers;
    for (auto& [id, h] : handlers) {
        h(scene, mode);
    }
    return scene;
}

Scene& SceneManager::GetActiveScene() {
    if (active == nullptr) {
        // With no active scene, this getter creates one, which also runs the active-changed and
        // loaded handlers.
        return CreateScene("Untitled", LoadSceneMode::Additive);
    }
    return *active;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.IsLoaded() || scene.Handle() == kKeptHandle) {
        return false;
    }
    SetActive(&scene);
    return true;
}

void SceneManager::SetActive(Scene* next) {
    Scene* previous = active;
    active = next;
    // Losing the last scene, or setting the scene that is already active, is not reported.
    if (next == nullptr || next == previous) {
        return;
    }
    auto handlers = activeChangedHandlers;
    for (auto& [id, h] : handlers) {
        h(previous, *next);
    }
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : scenes) {
        if (s->Name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

int SceneManager::SceneCount() {
    return static_cast<int>(scenes.size());
}

Scene& SceneManager::GetSceneAt(int index) {
    // A negative index becomes a very large one in the cast, so `at` throws for it as for an index
    // past the end.
    return *scenes.at(static_cast<size_t>(index));
}

bool SceneManager::UnloadScene(Scene& scene) {
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& p) { return p.get() == &scene; });
    if (it == scenes.end()) {
        return false;
    }
    DestroyRoots(scene);
    // From here on SetActiveScene refuses this scene, so an unload handler cannot make it active
    // again.
    scene.loaded = false;
    auto handlers = unloadedHandlers;
    for (auto& [id, h] : handlers) {
        h(scene);
    }
    // Handlers may have changed the list.
    it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& p) { return p.get() == &scene; });
    // Held until the function returns, because SetActive hands the old scene to the handlers as
    // the previous one.
    std::unique_ptr<Scene> gone = std::move(*it);
    scenes.erase(it);
    if (active == gone.get()) {
        SetActive(scenes.empty() ? nullptr : scenes.front().get());
    }
    return true;
}

void SceneManager::DontDestroyOnLoad(GameObject& go) {
    GameObject& root = go.GetTransform().Root().GetGameObject();
    if (&root != &go) {
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root '" + root.Name() +
                     "'.");
    }
    Scene* from = root.GetScene();
    // An object already kept stays where it is, so repeated calls do no harm.
    if (from == nullptr || from == &Kept()) {
        return;
    }
    Kept().AddRoot(from->TakeRoot(root));
}

int SceneManager::AddLoadedHandler(LoadedHandler h) {
    // The three handler lists share one id counter, which lets RemoveHandler search them all by id
    // alone.
    loadedHandlers.emplace_back(nextHandlerId, std::move(h));
    return nextHandlerId++;
}

int SceneManager::AddUnloadedHandler(UnloadedHandler h) {
    unloadedHandlers.emplace_back(nextHandlerId, std::move(h));
    return nextHandlerId++;
}

int SceneManager::AddActiveChangedHandler(ActiveChangedHandler h) {
    activeChangedHandlers.emplace_back(nextHandlerId, std::move(h));
    return nextHandlerId++;
}

void SceneManager::RemoveHandler(int id) {
    std::erase_if(loadedHandlers, [id](const auto& p) { return p.first == id; });
    std::erase_if(unloadedHandlers, [id](const auto& p) { return p.first == id; });
    std::erase_if(activeChangedHandlers, [id](const auto& p) { return p.first == id; });
}

std::vector<Scene*> SceneManager::AllScenes() {
    std::vector<Scene*> out;
    for (auto& s : scenes) {
        out.push_back(s.get());
    }
    if (kept) {
        out.push_back(kept.get());
    }
    return out;
}

Scene* SceneManager::FindScene(int handle) {
    if (handle == kKeptHandle) {
        // Null when the kept scene has not been created; looking it up does not create it.
        return kept.get();
    }
    for (auto& s : scenes) {
        if (s->Handle() == handle) {
            return s.get();
        }
    }
    return nullptr;
}

void SceneManager::Reset() {
    // Handlers go first, so the teardown below notifies none of those registered so far. The
    // handle counter is not reset, so handles from before do not match new scenes.
    loadedHandlers.clear();
    unloadedHandlers.clear();
    activeChangedHandlers.clear();
    while (!scenes.empty()) {
        UnloadScene(*scenes.front());
    }
    if (kept) {
        DestroyRoots(*kept);
        kept.reset();
    }
    active = nullptr;
}

} // namespace Engine
