/*
 * Keeps the list of root objects and each root's scene handle in step. AddRoot and TakeRoot change
 * both together, and moving a root between scenes is a TakeRoot on one followed by an AddRoot on
 * the other.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace Engine {

Scene::Scene(int handle, std::string_view name, std::string_view path)
    : handle(handle), name(name), path(path) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (const auto& r : roots) {
        if (!r->WasDestroyed()) {
            out.push_back(r.get());
        }
    }
    return out;
}

void Scene::AddRoot(std::shared_ptr<GameObject> go) {
    go->sceneHandle = handle;
    roots.push_back(std::move(go));
}

std::shared_ptr<GameObject> Scene::TakeRoot(GameObject& go) {
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &go; });
    if (it == roots.end()) {
        // Not a root of this scene: the object and its handle stay unchanged.
        return nullptr;
    }
    auto owned = std::move(*it);
    roots.erase(it);
    go.sceneHandle = 0;
    return owned;
}

} // namespace Engine
