/*
 * Keeps instances of template objects for reuse instead of creating and destroying them on each
 * use. Each template pool sits in both templatePools and byName, and a spawned instance sits in
 * both its pool's spawned list and the component-wide one, so changes must reach both places.
 * Spawn takes from the front of a pool's despawned list and Despawn appends at its back, which may
 * also start the Cull routine for that pool. Routines outlive the call that starts them, so they
 * hold shared or checked references and test again after each wait.
 */
#include "kits/ObjectPool.h"

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

namespace Kits {

namespace {

using InstanceList = std::vector<Engine::Ref<Engine::Transform>>;

// Matches by address and erases at most one entry, keeping the order of the rest. An instance that
// isn't listed changes nothing and gives false.
bool Remove(InstanceList& list, const Engine::Transform& instance) {
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.Get() == &instance; });
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

// Skips a reference that no longer leads to an object, so lists holding such entries can be passed
// through here.
void DestroyObjectOf(const Engine::Ref<Engine::Transform>& ref) {
    if (Engine::Transform* t = ref.Get()) {
        Engine::Object::Destroy(&t->GetGameObject());
    }
}

// Clears the culling mark however the culling routine ends, stopped included.
struct CullingMark {
    // Keeps a reference to the flag, which must outlive this guard; Cull's own shared pointer to
    // the pool provides for that.
    explicit CullingMark(bool& mark) : mark(mark) { mark = true; }
    ~CullingMark() { mark = false; }
    bool& mark;
};

} // namespace

std::shared_ptr<TemplatePool> ObjectPool::Find(std::string_view name) const {
    const auto it = byName.find(name);
    return it != byName.end() ? it->second : nullptr;
}

bool ObjectPool::AddTemplatePool(std::shared_ptr<TemplatePool> pool) {
    // A duplicate must be stopped here: emplace would keep the old entry in byName while
    // templatePools gained a second pool that no name leads to.
    if (!pool || !pool->prefab || IsKnown(pool->Name())) {
        Warn("template pool refused: no template, or its name is already known");
        return false;
    }
    byName.emplace(pool->Name(), pool);
    templatePools.push_back(pool);
    Engine::GameObject& prefab = pool->prefab->GetGameObject();
    // A preload amount of 3 leaves three inactive copies in despawned and none in either spawned
    // list; zero or less makes none.
    for (int i = 0; i < pool->preloadAmount; ++i) {
        Engine::GameObject& copy = Engine::Template::Instantiate(prefab, &GetTransform());
        copy.SetActive(false);
        pool->despawned.emplace_back(&copy.GetTransform());
    }
    return true;
}

Engine::Transform* ObjectPool::Spawn(std::string_view name) {
    const std::shared_ptr<TemplatePool> pool = Find(name);
    if (!pool || !pool->prefab) {
        Warn("no template pool for " + std::string(name));
        return nullptr;
    }
    Engine::Transform* instance = nullptr;
    // References that have gone null are dropped along the way: from a list of null, A, B this
    // takes A and leaves B. An emptied list leads to a new copy below.
    while (instance == nullptr && !pool->despawned.empty()) {
        instance = pool->despawned.front().Get();
        pool->despawned.erase(pool->despawned.begin());
    }
    if (instance == nullptr) {
        instance =
            &Engine::Template::Instantiate(pool->prefab->GetGameObject(), &GetTransform()).GetTransform();
    } else if (instance->Parent() != &GetTransform()) {
        instance->SetParent(&GetTransform(), false);
    }
    // Both lists are filled before activation, so code that runs on activation already finds the
    // instance spawned.
    pool->spawned.emplace_back(instance);
    spawned.emplace_back(instance);
    instance->GetGameObject().SetActive(true);
    return instance;
}

void ObjectPool::Despawn(Engine::Transform& instance) {
    // PoolOf searches only the spawned lists, so despawning the same instance twice ends in the
    // warning instead of a second despawned entry.
    TemplatePool* pool = PoolOf(instance);
    if (pool == nullptr) {
        Warn("not a spawned instance of this pool: " + instance.Name());
        return;
    }
    Remove(pool->spawned, instance);
    Remove(spawned, instance);
    pool->despawned.emplace_back(&instance);
    instance.GetGameObject().SetActive(false);
    // The culling flag limits each pool to one routine at a time. With cullAbove at 5, a
    // TotalCount() of 6 starts one and 5 does not.
    if (pool->cullDespawned && !pool->culling && pool->TotalCount() > pool->cullAbove) {
        // Turns the raw pointer back into its shared owner, which Cull needs to keep the pool
        // alive while it waits.
        const auto it = std::find_if(templatePools.begin(), templatePools.end(),
                                     [pool](const auto& p) { return p.get() == pool; });
        StartRoutine(Cull(*it));
    }
}

void ObjectPool::Despawn(Engine::Transform& instance, float seconds) {
    StartRoutine(DespawnLater(&instance, seconds));
}

void ObjectPool::DespawnAll() {
    // Walks copies of both lists, because Despawn erases from pool->spawned and would invalidate a
    // loop over the original.
    for (const auto& pool : std::vector<std::shared_ptr<TemplatePool>>(templatePools)) {
        for (const auto& ref : InstanceList(pool->spawned)) {
            if (Engine::Transform* t = ref.Get()) {
                Despawn(*t);
            }
        }
    }
}

bool ObjectPool::IsSpawned(const Engine::Transform& instance) const {
    return std::any_of(spawned.begin(), spawned.end(), [&](const auto& r) { return r.Get() == &instance; });
}

std::vector<std::string> ObjectPool::CleanUnusePrefabPool() {
    std::vector<std::string> keys;
    // Counts down because DestroyPrefabPool erases entry i, which shifts only entries already
    // visited. With three pools i runs 2, 1, 0, and the test ends the loop before the unsigned
    // index is used past zero.
    for (size_t i = templatePools.size(); i-- > 0;) {
        const std::shared_ptr<TemplatePool> pool = templatePools[i];
        if (pool->spawned.empty()) {
            keys.push_back(pool->prefabKey.empty() ? pool->Name() : pool->prefabKey);
            DestroyPrefabPool(pool.get());
        }
    }
    return keys;
}

void ObjectPool::DestroyPrefabPool(TemplatePool* pool) {
    if (pool == nullptr) {
        return;
    }
    // Held while its lists are cleared: the name map and the list may hold the last owners.
    std::shared_ptr<TemplatePool> keep;
    const auto it = std::find_if(templatePools.begin(), templatePools.end(),
                                 [pool](const auto& p) { return p.get() == pool; });
    if (it != templatePools.end()) {
        keep = *it;
        templatePools.erase(it);
    }
    // Compares the pointer as well as the name, so a different pool registered under that name
    // stays.
    if (const auto named = byName.find(pool->Name()); named != byName.end() && named->second.get() == pool) {
        byName.erase(named);
    }
    // Must come before DestroyInstances, which empties the pool's spawned list that this loop
    // reads.
    for (const auto& ref : pool->spawned) {
        if (const Engine::Transform* t = ref.Get()) {
            Remove(spawned, *t);
        }
    }
    DestroyInstances(*pool);
}

void ObjectPool::CleanAllPrefabPools() {
    // Routines go first, so that no culling pass or timed despawn resumes on pools already
    // destroyed.
    StopAllRoutines();
    spawned.clear();
    for (const auto& pool : templatePools) {
        DestroyInstances(*pool);
    }
    templatePools.clear();
    byName.clear();
}

TemplatePool* ObjectPool::PoolOf(const Engine::Transform& instance) const {
    for (const auto& pool : templatePools) {
        if (std::any_of(pool->spawned.begin(), pool->spawned.end(),
                        [&](const auto& r) { return r.Get() == &instance; })) {
            return pool.get();
        }
    }
    return nullptr;
}

// Waits, destroys up to cullMaxPerPass of the oldest despawned instances, and repeats until the
// total is down to cullAbove or none are left. If each removal lowers the total by one, a total of
// 10 with cullAbove 6 and 3 per pass goes to 7, then 6.
Engine::Routine ObjectPool::Cull(std::shared_ptr<TemplatePool> pool) {
    const CullingMark mark(pool->culling);
    while (pool->TotalCount() > pool->cullAbove && !pool->despawned.empty()) {
        co_await Engine::WaitForSeconds{static_cast<float>(pool->cullDelay)};
        // Tests the limits again for each instance, since Spawn may have emptied the list during
        // the wait.
        for (int n = 0;
             n < pool->cullMaxPerPass && pool->TotalCount() > pool->cullAbove && !pool->despawned.empty();
             ++n) {
            // Copied out first, because the erase destroys the list's own element.
            const Engine::Ref<Engine::Transform> oldest = pool->despawned.front();
            pool->despawned.erase(pool->despawned.begin());
            DestroyObjectOf(oldest);
        }
    }
}

Engine::Routine ObjectPool::DespawnLater(Engine::Ref<Engine::Transform> instance, float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    // The instance may have been destroyed or despawned during the wait; the null test must
    // precede the dereference.
    if (instance && IsSpawned(*instance)) {
        Despawn(*instance);
    }
}

// Destroys the template too, so the pool can't be used to spawn afterwards.
void ObjectPool::DestroyInstances(TemplatePool& pool) {
    for (const auto& ref : pool.despawned) {
        DestroyObjectOf(ref);
    }
    for (const auto& ref : pool.spawned) {
        DestroyObjectOf(ref);
    }
    DestroyObjectOf(pool.prefab);
    pool.despawned.clear();
    pool.spawned.clear();
}

void ObjectPool::Warn(std::string_view text) const {
    if (logMessages) {
        Engine::Log::Warning("ObjectPool " + Name() + ": " + std::string(text));
    }
}

} // namespace Kits
