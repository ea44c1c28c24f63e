/*
 * Gives one pool template its name, its instance count and a flat list of its objects, all read
 * from the two instance lists.
 */
#include "kits/TemplatePool.h"

#include <utility>

namespace Kits {

TemplatePool::TemplatePool(Engine::Transform* prefab, std::string prefabKey)
    : prefab(prefab), prefabKey(std::move(prefabKey)) {}

std::string TemplatePool::Name() const {
    const Engine::Transform* t = prefab.Get();
    return t != nullptr ? t->Name() : std::string();
}

int TemplatePool::TotalCount() const {
    return static_cast<int>(spawned.size() + despawned.size());
}

std::vector<Engine::Transform*> TemplatePool::GetAllTransform() const {
    std::vector<Engine::Transform*> all;
    if (Engine::Transform* t = prefab.Get()) {
        all.push_back(t);
    }
    for (const auto* list : {&spawned, &despawned}) {
        // Instances are pushed unchecked, so one whose reference reads null still fills its place,
        // unlike the template.
        for (const auto& ref : *list) {
            all.push_back(ref.Get());
        }
    }
    return all;
}

} // namespace Kits
