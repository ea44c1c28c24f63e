/*
 * Hands out effect instances by path: a loader supplies the asset, a clone of it becomes the
 * template of a pool, and instances are spawned from that pool. Synchronous and asynchronous
 * creation both end in CreatePoolWithLoader followed by Spawn, and ReleaseEffect puts an instance
 * back. One singleton holds the two root objects, the loader cache and the list of time-scaled
 * timelines. A second job is slowing or speeding the listed effects through a shared scale. Clear
 * tears the state down, and the next spawnPool call builds the roots again through Init.
 */
#include "render/effects/EffectFactory.h"

#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/settings/GameQualitySettings.h"
#include "kits/ObjectPool.h"
#include "kits/TemplatePool.h"
#include "kits/TimeLine.h"
#include "kits/Tween.h"
#include "render/effects/EffectController.h"

#include <algorithm>

namespace BrixFramework {

namespace {

constexpr std::string_view kTimeScaleId = "TimeScaleEffect";

// The roots survive scene changes, so the pool component and the templates do not go away with
// whichever scene was loaded at first use.
Engine::GameObject& KeptRoot(std::string_view name) {
    Engine::GameObject& go = Engine::GameObject::Create(std::string(name));
    Engine::SceneManager::DontDestroyOnLoad(go);
    return go;
}

} // namespace

EffectFactory& EffectFactory::Instance() {
    static EffectFactory inst;
    return inst;
}

// Runs on every spawnPool call, so each step checks for itself whether its work is already done.
void EffectFactory::Init() {
    EffectFactory& f = Instance();
    if (!f.effectPoolRoot) {
        f.effectPoolRoot = &KeptRoot("EffectPoolRoot");
    }
    if (!f.effectObjectRoot) {
        f.effectObjectRoot = &KeptRoot("EffectObjectRoot");
    }
    // A negative handle means not subscribed; without this check repeated calls would add the
    // handler again and again.
    if (f.qualityHandler < 0) {
        f.qualityHandler = GameQualitySettings::gameQualityChanged.Add(
            [](int newLevel, int oldLevel) { OnGameQualityChanged(newLevel, oldLevel); });
    }
}

Kits::ObjectPool* EffectFactory::spawnPool() {
    Init();
    Engine::GameObject& root = *Instance().effectPoolRoot;
    if (auto* pool = root.GetComponent<Kits::ObjectPool>()) {
        return pool;
    }
    auto& pool = root.AddComponent<Kits::ObjectPool>();
    pool.logMessages = false;
    return &pool;
}

// Null for a path without a pool. The result does not own the pool, so do not keep it across a
// clean-up.
Kits::TemplatePool* EffectFactory::FindPool(std::string_view path) {
    return spawnPool()->Find(path).get();
}

// True as soon as a loader is stored, even one that is still loading or has failed; it does not
// mean that a pool exists.
bool EffectFactory::IsCached(std::string_view path) {
    return Instance().loaderDict.contains(path);
}

// Null when the pool yields no instance or the instance carries no controller.
EffectController* EffectFactory::Spawn(std::string_view path) {
    Engine::Transform* t = spawnPool()->Spawn(path);
    return t != nullptr ? t->GetGameObject().GetComponent<EffectController>() : nullptr;
}

// Turns a finished loader into a pool for the path. A path that already has one counts as success,
// so several requests waiting on one load can each call this. An unfinished or failed loader, or
// one that gives no clone, returns false.
bool EffectFactory::CreatePoolWithLoader(std::string_view path, Quern::LoaderBase& loader) {
    if (!loader.IsCompleted || !loader.IsSuccess()) {
        return false;
    }
    Kits::ObjectPool* pool = spawnPool();
    if (pool->IsKnown(path)) {
        return true;
    }
    Engine::GameObject* clone = loader.GetClone(&Instance().effectObjectRoot->GetTransform());
    if (clone == nullptr) {
        return false;
    }
    // Spawn looks for the controller on the object it gets, so the template must carry one even if
    // the asset does not.
    clone->GetOrAddComponent<EffectController>();
    clone->SetName(std::string(path));
    auto templatePool = std::make_shared<Kits::TemplatePool>(&clone->GetTransform(), std::string(path));
    templatePool->cullDespawned = DefaultCullDespawned;
    templatePool->cullAbove = DefaultCullAbove;
    templatePool->cullDelay = DefaultCullDelay;
    templatePool->cullMaxPerPass = DefaultCullMaxPerPass;
    pool->AddTemplatePool(std::move(templatePool));
    // The template serves only as a source for instances and should not run as an effect itself.
    clone->SetActive(false);
    return true;
}

EffectController* EffectFactory::CreateEffectSync(std::string_view path) {
    if (path.empty()) {
        return nullptr;
    }
    if (!spawnPool()->IsKnown(path)) {
        EffectFactory& f = Instance();
        ++f.globalId;
        auto it = f.loaderDict.find(path);
        std::shared_ptr<Quern::LoaderObject> loader;
        // A cached loader without a result, for example one still loading asynchronously, is not
        // waited for; a synchronous load takes its place.
        if (it != f.loaderDict.end() && it->second->HasResult()) {
            loader = it->second;
        } else {
            loader = Quern::LoaderFactory::LoadObject(path, Quern::LoaderMode::Sync);
            if (!loader->HasResult()) {
                // This loader is not in the cache yet, so no later clean-up would release it.
                Quern::LoaderFactory::ReleaseLoader(loader, false);
                return nullptr;
            }
            // emplace does not overwrite, so the old entry has to go first or the new loader would
            // not be stored.
            ReleaseCached(path);
            f.loaderDict.emplace(std::string(path), loader);
        }
        if (!CreatePoolWithLoader(path, *loader)) {
            return nullptr;
        }
    }
    return Spawn(path);
}

namespace {

void WarnNotLoaded(const std::string& path) {
    Engine::Log::WarningOnce("effect " + path,
                             "effect " + path + " did not load: its callback is not called");
}

} // namespace

// The callback can run before this returns, when the pool exists or the load has already finished,
// and it can receive null if the spawn fails. An empty path or a failed load does not call it.
void EffectFactory::CreateEffectAsync(std::string_view path, EffectCallback callback) {
    if (path.empty()) {
        return;
    }
    if (spawnPool()->IsKnown(path)) {
        if (callback) {
            callback(Spawn(path));
        }
        return;
    }
    EffectFactory& f = Instance();
    ++f.globalId;
    if (auto it = f.loaderDict.find(path); it != f.loaderDict.end()) {
        Quern::LoaderObject& loader = *it->second;
        // Joins the load in progress instead of starting a second one. Without a callback there is
        // nothing to add.
        if (!loader.IsCompleted) {
            if (callback) {
                loader.AddCallback(
                    [p = std::string(path), cb = std::move(callback)](bool isOk, Quern::LoaderBase& l) {
                        if (isOk && CreatePoolWithLoader(p, l) && spawnPool()->IsKnown(p)) {
                            cb(Spawn(p));
                        } else if (!isOk) {
                            WarnNotLoaded(p);
                        }
                    });
            }
            return;
        }
        // Loaded but without a pool: the pool is built from the cached loader with no new load.
        if (loader.IsSuccess()) {
            if (CreatePoolWithLoader(path, loader) && callback) {
                callback(Spawn(path));
            }
            return;
        }
        // The earlier load failed; dropping its entry lets this request try again.
        ReleaseCached(path);
    }
    // The path is copied because the view passed in may be gone when the load finishes.
    auto onLoaded = [p = std::string(path), cb = std::move(callback)](bool isOk, Quern::LoaderBase& l) {
        if (!isOk) {
            WarnNotLoaded(p);
            return;
        }
        EffectFactory& self = Instance();
        // The load may finish inside LoadObject, before the line after it has stored the loader,
        // so the callback stores it itself. shared_from_this joins the existing ownership; a new
        // shared_ptr from the raw pointer would free the loader twice.
        if (!self.loaderDict.contains(p)) {
            if (auto* object = dynamic_cast<Quern::LoaderObject*>(&l)) {
                self.loaderDict.emplace(
                    p, std::static_pointer_cast<Quern::LoaderObject>(object->shared_from_this()));
            }
        }
        if (CreatePoolWithLoader(p, l) && cb) {
            cb(Spawn(p));
        }
    };
    auto loader = Quern::LoaderFactory::LoadObject(path, Quern::LoaderMode::Async, std::move(onLoaded));
    // Does nothing if the callback has already stored the loader. A failed load also stays here
    // until a later request replaces it.
    f.loaderDict.try_emplace(std::string(path), std::move(loader));
}

// The root is tested before spawnPool is called, since that would create a new root for an effect
// released after Clear. The IsSpawned test makes a second release harmless.
void EffectFactory::ReleaseEffect(EffectController* effect) {
    if (effect == nullptr || effect->WasDestroyed() || !Instance().effectPoolRoot) {
        return;
    }
    Kits::ObjectPool* pool = spawnPool();
    Engine::Transform& t = effect->GetTransform();
    if (pool->IsSpawned(t)) {
        pool->Despawn(t);
    }
}

// With a null callback the pool is built but nothing is spawned. Paths with a cached loader are
// skipped, whatever its state.
void EffectFactory::Preload(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (!IsCached(path)) {
            CreateEffectAsync(path, nullptr);
        }
    }
}

void EffectFactory::DespawnAllEffect() {
    spawnPool()->DespawnAll();
}

void EffectFactory::ReleaseCached(std::string_view path) {
    auto& cache = Instance().loaderDict;
    if (auto it = cache.find(path); it != cache.end()) {
        auto loader = std::move(it->second);
        cache.erase(it);
        Quern::LoaderFactory::ReleaseLoader(loader, false);
    }
}

// A loader is released together with its pool, so the next request for that path loads it afresh.
void EffectFactory::CleanDespawnedEffect() {
    for (const std::string& key : spawnPool()->CleanUnusePrefabPool()) {
        ReleaseCached(key);
    }
}

// Pools go before loaders, because their templates were cloned from what the loaders hold.
void EffectFactory::CleanAllEffect() {
    spawnPool()->CleanAllPrefabPools();
    auto& cache = Instance().loaderDict;
    for (auto& [path, loader] : cache) {
        Quern::LoaderFactory::ReleaseLoader(loader, false);
    }
    cache.clear();
}

// Affects this one pool; pools created later still start from the defaults.
void EffectFactory::ChangePrefabPoolSettings(Kits::TemplatePool* pool, bool cullDespawned, int cullAbove,
                                             int cullDelay, int cullMaxPerPass) {
    if (pool == nullptr) {
        return;
    }
    pool->cullDespawned = cullDespawned;
    pool->cullAbove = cullAbove;
    pool->cullDelay = cullDelay;
    pool->cullMaxPerPass = cullMaxPerPass;
}

// The tween starts from the engine's current time scale. At each step scaleFunc gets the value
// first, then the listed effects follow. curveType is cast unchecked, so it must be a valid
// Kits::Ease value.
void EffectFactory::SetTimeScaleEffect(float targetScale, float duration, int curveType,
                                       std::function<void(float)> scaleFunc) {
    hasTimeScale = true;
    auto tween = Kits::Tween::To(Engine::Time::TimeScale(), targetScale, duration,
                                 [fn = std::move(scaleFunc)](float x) {
                                     if (fn) {
                                         fn(x);
                                     }
                                     ScaleEffect(x);
                                 });
    tween->SetId(std::string(kTimeScaleId));
    tween->SetEase(static_cast<Kits::Ease>(curveType));
}

void EffectFactory::StopTimeScaleEffect() {
    hasTimeScale = false;
    timeScale = 1;
    Kits::Tween::Kill(kTimeScaleId, false);
}

void EffectFactory::ScaleEffect(float scale) {
    timeScale = scale;
    auto& dict = Instance().scaleEffectDict;
    // Entries whose timeline is gone are dropped first, as the loop dereferences every one left.
    std::erase_if(dict, [](const Scaled& s) { return !s.timeLine; });
    for (Scaled& s : dict) {
        Kits::TimeLine& tl = *s.timeLine;
        // Lengths follow the scale from the length the effect had unscaled, so steps never compound and
        // a scale of zero leaves the length alone.
        if (auto* controller = tl.GetGameObject().GetComponent<EffectController>(); controller && scale > 0) {
            // With a base length of 2, scale 0.5 gives 4, and a following scale of 2 gives 1, not
            // 2.
            controller->SetLength(s.baseLength / scale);
        }
        tl.SetIndividualTimeScale(scale);
    }
}

void EffectFactory::AddEffectInScaleDict(EffectController* controller) {
    if (controller == nullptr || controller->WasDestroyed()) {
        return;
    }
    auto& tl = controller->GetGameObject().GetOrAddComponent<Kits::TimeLine>();
    // Adding twice would take a scaled length as the base: at scale 0.5 a length of 2 becomes 4,
    // and a second add would record 4 and set 8.
    if (InScaleDict(tl)) {
        return;
    }
    const float base = controller->length();
    if (timeScale > 0) {
        controller->SetLength(base / timeScale);
    }
    Instance().scaleEffectDict.push_back({&tl, base});
    tl.SetIndividualTimeScale(timeScale);
}

std::map<std::string, std::shared_ptr<Quern::LoaderObject>> EffectFactory::LoaderDict() {
    const auto& cache = Instance().loaderDict;
    return {cache.begin(), cache.end()};
}

void EffectFactory::SetLoaderDict(const std::map<std::string, std::shared_ptr<Quern::LoaderObject>>& value) {
    Instance().loaderDict = {value.begin(), value.end()};
}

std::map<Kits::TimeLine*, bool> EffectFactory::ScaleEffectDict() {
    std::map<Kits::TimeLine*, bool> out;
    for (const Scaled& s : Instance().scaleEffectDict) {
        if (Kits::TimeLine* tl = s.timeLine.Get()) {
            out[tl] = true;
        }
    }
    return out;
}

// Replaces the list with the timelines marked true. One already listed keeps its stored base,
// since its controller's current length may be scaled; a new one takes the current length, or 0
// without a controller.
void EffectFactory::SetScaleEffectDict(const std::map<Kits::TimeLine*, bool>& value) {
    std::vector<Scaled> next;
    for (const auto& entry : value) {
        Kits::TimeLine* tl = entry.first; // a plain variable: lambdas cannot capture structured bindings
        if (tl == nullptr || !entry.second) {
            continue;
        }
        const auto& current = Instance().scaleEffectDict;
        auto it = std::find_if(current.begin(), current.end(),
                               [tl](const Scaled& s) { return s.timeLine.Get() == tl; });
        if (it != current.end()) {
            next.push_back(*it);
            continue;
        }
        const auto* controller = tl->GetGameObject().GetComponent<EffectController>();
        next.push_back({tl, controller != nullptr ? controller->length() : 0});
    }
    // Assigned only at the end, because the loop still looks up old entries in the current list.
    Instance().scaleEffectDict = std::move(next);
}

void EffectFactory::RemoveFromScaleDict(Kits::TimeLine& timeLine) {
    std::erase_if(Instance().scaleEffectDict,
                  [&](const Scaled& s) { return !s.timeLine || s.timeLine.Get() == &timeLine; });
}

bool EffectFactory::InScaleDict(const Kits::TimeLine& timeLine) {
    const auto& dict = Instance().scaleEffectDict;
    return std::any_of(dict.begin(), dict.end(),
                       [&](const Scaled& s) { return s.timeLine.Get() == &timeLine; });
}

// Only stores the level on the pooled controllers; nothing is applied to their parts here.
void EffectFactory::OnGameQualityChanged(int newLevel, int /*oldLevel*/) {
    for (const auto& pool : spawnPool()->TemplatePools()) {
        for (Engine::Transform* t : pool->GetAllTransform()) {
            if (t == nullptr) {
                continue;
            }
            if (auto* controller = t->GetGameObject().GetComponent<EffectController>()) {
                controller->qualityLevel = newLevel;
            }
        }
    }
}

// Counts the idle instances that still exist; an unknown path gives 0.
int EffectFactory::PooledCount(std::string_view path) {
    Kits::TemplatePool* pool = FindPool(path);
    if (pool == nullptr) {
        return 0;
    }
    return static_cast<int>(std::count_if(pool->despawned.begin(), pool->despawned.end(),
                                          [](const auto& r) { return r.Get() != nullptr; }));
}

void EffectFactory::Clear() {
    EffectFactory& f = Instance();
    // CleanAllEffect goes through spawnPool, which would create the roots just to destroy them.
    if (f.effectPoolRoot) {
        CleanAllEffect();
    }
    // Finds entries only when the clean-up above was skipped; otherwise the cache is already
    // empty.
    for (auto& [path, loader] : f.loaderDict) {
        Quern::LoaderFactory::ReleaseLoader(loader, false);
    }
    f.loaderDict.clear();
    f.scaleEffectDict.clear();
    for (auto* root : {f.effectPoolRoot.Get(), f.effectObjectRoot.Get()}) {
        if (root != nullptr) {
            Engine::Object::DestroyImmediate(root);
        }
    }
    f.effectPoolRoot.Reset();
    f.effectObjectRoot.Reset();
    // Back to -1 so that the next Init subscribes again.
    if (f.qualityHandler >= 0) {
        GameQualitySettings::gameQualityChanged.Remove(f.qualityHandler);
        f.qualityHandler = -1;
    }
    hasTimeScale = false;
    timeScale = 1;
}

} // namespace BrixFramework

namespace {

// Initialising this constant is what registers Clear, at program start-up; the value itself is not
// read.
const bool resetRegistered =
    Engine::ResetRegistry::Add("BrixFramework::EffectFactory", [] { BrixFramework::EffectFactory::Clear(); });

} // namespace
