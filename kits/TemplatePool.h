#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace Kits {

// The instances of one template in an object pool: the template, the spawned instances in spawn order, the
// despawned ones oldest first, and how surplus despawned instances are culled.
class TemplatePool {
public:
    explicit TemplatePool(Engine::Transform* prefab, std::string prefabKey = "");

    Engine::Ref<Engine::Transform> prefab;
    std::string prefabKey;
    std::vector<Engine::Ref<Engine::Transform>> spawned;
    std::vector<Engine::Ref<Engine::Transform>> despawned;
    // Instances made when the pool is added.
    int preloadAmount = 0;
    // Culling: when on and a despawn leaves more than `cullAbove` instances in all, passes `cullDelay`
    // seconds apart destroy at most `cullMaxPerPass` despawned instances each, oldest first.
    bool cullDespawned = false;
    int cullAbove = 50;
    int cullDelay = 60;
    int cullMaxPerPass = 5;

    // The template object's name, by which the pool knows this template.
    std::string Name() const;
    // Spawned and despawned instances together.
    int TotalCount() const;
    // A new list: the template when present, every spawned, then every despawned instance.
    std::vector<Engine::Transform*> GetAllTransform() const;

private:
    friend class ObjectPool;
    bool culling = false;
};

} // namespace Kits
