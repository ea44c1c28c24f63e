#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kits {
class ObjectPool;
class TemplatePool;
class TimeLine;
} // namespace Kits

namespace Quern {
class LoaderBase;
class LoaderObject;
} // namespace Quern

namespace BrixFramework {

class EffectController;

// Pooled effect instances by template path. Each template loads once, is copied hidden under
// "EffectObjectRoot" and becomes a template pool of the object pool on "EffectPoolRoot", keyed and named by
// its path; ended effects are despawned into it instead of being destroyed.
class EffectFactory {
public:
    using EffectCallback = std::function<void(EffectController*)>;

    static EffectFactory& Instance();

    // Builds the two roots, the pool and the quality subscription; again after Clear. Every other call
    // makes sure of it first.
    static void Init();
    // An instance of the effect at `path`, its template loaded at once when needed; null when it does not
    // load.
    static EffectController* CreateEffectSync(std::string_view path);
    // Hands an instance to `callback` now or once the template has loaded; without a callback only the
    // template pool is made. A failed load calls nothing.
    static void CreateEffectAsync(std::string_view path, EffectCallback callback);
    // Despawns the instance into its pool; restores nothing.
    static void ReleaseEffect(EffectController* effect);
    static void Preload(const std::vector<std::string>& paths);
    static void DespawnAllEffect();
    // Destroys every template pool without spawned instance and drops its loader.
    static void CleanDespawnedEffect();
    static void CleanAllEffect();
    static void ChangePrefabPoolSettings(Kits::TemplatePool* pool, bool cullDespawned, int cullAbove,
                                         int cullDelay, int cullMaxPerPass);

    // The global effect time scale: a float tween "TimeScaleEffect" from the engine's time scale to
    // `targetScale`, calling `scaleFunc` then ScaleEffect at each step.
    static void SetTimeScaleEffect(float targetScale, float duration, int curveType,
                                   std::function<void(float)> scaleFunc);
    static void StopTimeScaleEffect();
    static void ScaleEffect(float scale);
    static void AddEffectInScaleDict(EffectController* controller);
    // Leaves the global time scale (at the effect's end).
    static void RemoveFromScaleDict(Kits::TimeLine& timeLine);
    static bool InScaleDict(const Kits::TimeLine& timeLine);
    // The loader cache and the set of time-scaled timelines, as copies. Writing the cache replaces it (the
    // loaders dropped are not released); writing the set keeps each timeline already in it and takes the
    // others as they stand, without rescaling.
    static std::map<std::string, std::shared_ptr<Quern::LoaderObject>> LoaderDict();
    static void SetLoaderDict(const std::map<std::string, std::shared_ptr<Quern::LoaderObject>>& value);
    static std::map<Kits::TimeLine*, bool> ScaleEffectDict();
    static void SetScaleEffectDict(const std::map<Kits::TimeLine*, bool>& value);
    static void OnGameQualityChanged(int newLevel, int oldLevel);

    static Kits::ObjectPool* spawnPool();
    static Kits::TemplatePool* FindPool(std::string_view path);
    static bool IsCached(std::string_view path);
    // Despawned instances kept for `path`.
    static int PooledCount(std::string_view path);
    // Destroys every pool, loader and root; the next call initialises again.
    static void Clear();

    static inline bool hasTimeScale = false;
    static inline float timeScale = 1;
    static inline bool DefaultCullDespawned = true;
    static inline int DefaultCullAbove = 1;
    static inline int DefaultCullDelay = 5;
    static inline int DefaultCullMaxPerPass = 10;

    Engine::Ref<Engine::GameObject> effectPoolRoot;
    Engine::Ref<Engine::GameObject> effectObjectRoot;

private:
    struct Scaled {
        Engine::Ref<Kits::TimeLine> timeLine;
        // The controller's length before the time scale first reached it.
        float baseLength = 0;
    };

    static EffectController* Spawn(std::string_view path);
    static bool CreatePoolWithLoader(std::string_view path, Quern::LoaderBase& loader);
    static void ReleaseCached(std::string_view path);

    std::map<std::string, std::shared_ptr<Quern::LoaderObject>, std::less<>> loaderDict;
    std::vector<Scaled> scaleEffectDict;
    int qualityHandler = -1;
    int globalId = 0;
};

} // namespace BrixFramework
