#pragma once

#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// The loaded scenes, the active one, and the hidden scene of objects kept across scene changes.
class SceneManager {
public:
    using LoadedHandler = std::function<void(Scene&, LoadSceneMode)>;
    using UnloadedHandler = std::function<void(Scene&)>;
    // The scene that was active (none at first) and the one that is now.
    using ActiveChangedHandler = std::function<void(Scene* previous, Scene& next)>;

    // Makes an empty loaded scene; with Single mode, every other scene is unloaded first.
    static Scene& CreateScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Additive,
                              std::string_view path = {});
    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    static Scene* GetSceneByName(std::string_view name);
    static int SceneCount();
    static Scene& GetSceneAt(int index);
    // Destroys the scene's objects and forgets it; the kept-objects scene cannot be unloaded.
    static bool UnloadScene(Scene& scene);
    static void DontDestroyOnLoad(GameObject& go);
    static Scene& KeptScene();

    static int AddLoadedHandler(LoadedHandler h);
    static int AddUnloadedHandler(UnloadedHandler h);
    static int AddActiveChangedHandler(ActiveChangedHandler h);
    static void RemoveHandler(int id);

    // Every loaded scene including the kept-objects one, in load order.
    static std::vector<Scene*> AllScenes();
    // Calls `f(Scene&)` for each of them, gathering nothing.
    template <class F> static void ForEachScene(F&& f) {
        for (size_t i = 0; i < scenes.size(); ++i) {
            f(*scenes[i]);
        }
        if (kept) {
            f(*kept);
        }
    }
    static Scene* FindScene(int handle);
    static void Reset();

private:
    static Scene& Kept();
    // Makes `next` the active scene and tells the handlers when that changes it.
    static void SetActive(Scene* next);
    static inline std::vector<std::unique_ptr<Scene>> scenes;
    static inline std::unique_ptr<Scene> kept;
    static inline Scene* active = nullptr;
    static inline int nextHandle = 1;
    static inline int nextHandlerId = 1;
    static inline std::vector<std::pair<int, LoadedHandler>> loadedHandlers;
    static inline std::vector<std::pair<int, UnloadedHandler>> unloadedHandlers;
    static inline std::vector<std::pair<int, ActiveChangedHandler>> activeChangedHandlers;
};

} // namespace Engine
