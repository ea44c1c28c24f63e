#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "kits/TemplatePool.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kits {

// An object pool on a scene object: one template pool per template, known by the template's name.
// Spawned instances live under the pool's object; despawned ones are deactivated and kept for reuse, the
// oldest reused first. Culling and timed despawns run as routines of this component.
class ObjectPool : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "ObjectPool"; }

    bool logMessages = false;
    // Every spawned instance of every template, in spawn order.
    std::vector<Engine::Ref<Engine::Transform>> spawned;

    // The template pools in the order they were added.
    const std::vector<std::shared_ptr<TemplatePool>>& TemplatePools() const { return templatePools; }
    bool IsKnown(std::string_view name) const { return byName.find(name) != byName.end(); }
    std::shared_ptr<TemplatePool> Find(std::string_view name) const;
    // Adds a template pool and makes its preload amount of despawned instances. A name already known is
    // refused.
    bool AddTemplatePool(std::shared_ptr<TemplatePool> pool);

    // An active instance of the template named `name`: a despawned one again, else a new copy; null for an
    // unknown name.
    Engine::Transform* Spawn(std::string_view name);
    void Despawn(Engine::Transform& instance);
    // Despawns after `seconds` of scaled time, when the instance is still spawned then.
    void Despawn(Engine::Transform& instance, float seconds);
    void DespawnAll();
    bool IsSpawned(const Engine::Transform& instance) const;

    // Destroys, last to first, every template pool without spawned instances; returns their keys (the
    // template's name for an empty key).
    std::vector<std::string> CleanUnusePrefabPool();
    // Forgets the template pool and destroys its instances and template; null does nothing.
    void DestroyPrefabPool(TemplatePool* pool);
    // Stops the pending despawns and culling passes and destroys every template pool as above.
    void CleanAllPrefabPools();

private:
    TemplatePool* PoolOf(const Engine::Transform& instance) const;
    Engine::Routine Cull(std::shared_ptr<TemplatePool> pool);
    Engine::Routine DespawnLater(Engine::Ref<Engine::Transform> instance, float seconds);
    void DestroyInstances(TemplatePool& pool);
    void Warn(std::string_view text) const;

    std::vector<std::shared_ptr<TemplatePool>> templatePools;
    std::map<std::string, std::shared_ptr<TemplatePool>, std::less<>> byName;
};

} // namespace Kits
