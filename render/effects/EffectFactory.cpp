#include "render/effects/EffectFactory.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderObject.h"
#include "render/effects/EffectController.h"

namespace BrixFramework {

EffectFactory& EffectFactory::Instance() {
    static EffectFactory inst;
    return inst;
}

Engine::Transform& EffectFactory::PoolRoot() {
    EffectFactory& f = Instance();
    if (!f.root) {
        Engine::GameObject& go = Engine::GameObject::Create("EffectPoolRoot");
        Engine::SceneManager::DontDestroyOnLoad(go);
        f.root = &go;
    }
    return f.root->GetTransform();
}

EffectController* EffectFactory::Spawn(std::string_view path, Quern::LoaderBase& loader) {
    auto& idle = Instance().pools[std::string(path)].idle;
    while (!idle.empty()) {
        EffectController* effect = idle.back().Get();
        idle.pop_back();
        if (effect != nullptr) {
            effect->GetGameObject().SetActive(true);
            return effect;
        }
    }
    Engine::GameObject* clone = loader.GetClone(&PoolRoot());
    if (clone == nullptr) {
        return nullptr;
    }
    clone->SetActive(true);
    auto& effect = clone->GetOrAddComponent<EffectController>();
    effect.path = path;
    return &effect;
}

EffectController* EffectFactory::CreateEffectSync(std::string_view path) {
    auto& pools = Instance().pools;
    auto it = pools.find(path);
    if (it == pools.end() || !it->second.loader) {
        auto loader = Quern::LoaderFactory::LoadObject(path, Quern::LoaderMode::Sync);
        if (!loader->IsSuccess()) {
            Quern::LoaderFactory::ReleaseLoader(loader, false);
            return nullptr;
        }
        it = pools.try_emplace(std::string(path)).first;
        it->second.loader = std::move(loader);
    }
    Quern::LoaderBase& loader = *it->second.loader;
    return loader.IsSuccess() ? Spawn(path, loader) : nullptr;
}

void EffectFactory::CreateEffectAsync(std::string_view path, EffectCallback callback) {
    auto onLoaded = [p = std::string(path), cb = std::move(callback)](bool isOk, Quern::LoaderBase& loader) {
        auto& pools = Instance().pools;
        if (!isOk) {
            // A failed template is forgotten, so that a later request loads it again.
            if (auto it = pools.find(p); it != pools.end() && it->second.loader.get() == &loader) {
                auto failed = std::move(it->second.loader);
                pools.erase(it);
                Quern::LoaderFactory::ReleaseLoader(failed, false);
            }
            return;
        }
        if (EffectController* effect = Spawn(p, loader); effect != nullptr && cb) {
            cb(effect);
        }
    };
    auto& pools = Instance().pools;
    if (auto it = pools.find(path); it != pools.end() && it->second.loader) {
        it->second.loader->AddCallback(std::move(onLoaded));
        return;
    }
    auto loader = Quern::LoaderFactory::LoadObject(path, Quern::LoaderMode::Async);
    if (loader->IsCompleted && !loader->IsSuccess()) {
        Quern::LoaderFactory::ReleaseLoader(loader, false);
        return;
    }
    pools[std::string(path)].loader = loader;
    loader->AddCallback(std::move(onLoaded));
}

void EffectFactory::ReleaseEffect(EffectController* effect) {
    if (effect == nullptr || effect->WasDestroyed()) {
        return;
    }
    effect->turnOn = false;
    auto& pools = Instance().pools;
    auto it = pools.find(effect->path);
    if (it == pools.end()) {
        // Not made here: nothing to keep it for.
        Engine::Object::Destroy(&effect->GetGameObject());
        return;
    }
    Engine::GameObject& go = effect->GetGameObject();
    go.SetActive(false);
    go.GetTransform().SetParent(&PoolRoot(), false);
    it->second.idle.emplace_back(effect);
}

int EffectFactory::PooledCount(std::string_view path) {
    auto& pools = Instance().pools;
    auto it = pools.find(path);
    if (it == pools.end()) {
        return 0;
    }
    return static_cast<int>(std::count_if(it->second.idle.begin(), it->second.idle.end(),
                                          [](const auto& ref) { return ref.Get() != nullptr; }));
}

void EffectFactory::Clear() {
    EffectFactory& f = Instance();
    for (auto& [path, pool] : f.pools) {
        for (auto& ref : pool.idle) {
            if (EffectController* effect = ref.Get()) {
                Engine::Object::Destroy(&effect->GetGameObject());
            }
        }
        Quern::LoaderFactory::ReleaseLoader(pool.loader, false);
    }
    f.pools.clear();
    if (Engine::GameObject* root = f.root.Get()) {
        Engine::Object::Destroy(root);
    }
    f.root.Reset();
}

} // namespace BrixFramework
