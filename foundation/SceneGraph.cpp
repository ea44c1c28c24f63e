/*
 * Finds, creates, destroys and relabels objects in a transform tree. The GameObject overloads of
 * Child and Peer check for null and forward to the Transform ones, and the layer setters check
 * their input before SetLayerTree walks the tree. Null is handled in two ways: Child, Peer and
 * SetTransformScale throw through MissingObject, while the other functions that take a pointer
 * return null or false, or do nothing.
 */
#include "foundation/SceneGraph.h"

#include "engine/core/LayerMask.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Quern {

Engine::Transform* SceneGraph::GetParaChild(Engine::GameObject* go, std::string_view name) {
    if (go == nullptr) {
        return nullptr;
    }
    if (Engine::Transform* hit = go->GetTransform().Find(name); hit != nullptr) {
        return hit;
    }
    // The fallback compares `name` as a whole with each object's name, without splitting it at
    // '/', and may return the transform of `go` itself.
    return GetChildRecurse(go->GetTransform(), name);
}

Engine::Transform* SceneGraph::GetChildRecurse(Engine::Transform& t, std::string_view name) {
    if (t.GetGameObject().Name() == name) {
        return &t;
    }
    // The first hit ends the search. If the root's first child contains an X and its second child
    // is also named X, the deeper one is returned, as its subtree is visited earlier.
    for (int i = 0; i < t.ChildCount(); ++i) {
        if (Engine::Transform* hit = GetChildRecurse(t.GetChild(i), name)) {
            return hit;
        }
    }
    return nullptr;
}

namespace {

[[noreturn]] void MissingObject(std::string_view type) {
    throw std::runtime_error("The object of type '" + std::string(type) +
                             "' has been destroyed or does not exist");
}

} // namespace

// A null `go` throws, but a path that does not resolve returns null, so callers still have to test
// the result.
Engine::GameObject* SceneGraph::Child(Engine::GameObject* go, std::string_view subnode) {
    if (go == nullptr) {
        MissingObject("GameObject");
    }
    return Child(&go->GetTransform(), subnode);
}
Engine::GameObject* SceneGraph::Child(Engine::Transform* go, std::string_view subnode) {
    if (go == nullptr) {
        MissingObject("Transform");
    }
    Engine::Transform* hit = go->Find(subnode);
    return hit != nullptr ? &hit->GetGameObject() : nullptr;
}
Engine::GameObject* SceneGraph::Peer(Engine::GameObject* go, std::string_view subnode) {
    if (go == nullptr) {
        MissingObject("GameObject");
    }
    return Peer(&go->GetTransform(), subnode);
}
Engine::GameObject* SceneGraph::Peer(Engine::Transform* go, std::string_view subnode) {
    // The search starts at the parent, so a transform without one has nowhere to look and is
    // treated like a null one.
    if (go == nullptr || go->Parent() == nullptr) {
        MissingObject("Transform");
    }
    return Child(go->Parent(), subnode);
}
void SceneGraph::ClearChild(Engine::Transform* go) {
    if (go == nullptr) {
        return;
    }
    // Counting down keeps the indexes still to be visited correct, whether or not a destroyed
    // child leaves the list at once.
    for (int i = go->ChildCount() - 1; i >= 0; --i) {
        Engine::Object::Destroy(&go->GetChild(i).GetGameObject());
    }
}
// Does not check the layer; callers make sure it lies in 0..31 first, so a refused call never
// leaves a tree half changed.
void SceneGraph::SetLayerTree(Engine::Transform& t, int layer) {
    t.GetGameObject().SetLayer(layer);
    for (int i = 0; i < t.ChildCount(); ++i) {
        SetLayerTree(t.GetChild(i), layer);
    }
}
bool SceneGraph::SetLayer(Engine::GameObject* go, std::string_view layerStr) {
    int layer = Engine::LayerMask::NameToLayer(layerStr);
    if (go == nullptr || layer < 0 || layer > 31) {
        return false;
    }
    SetLayerTree(go->GetTransform(), layer);
    return true;
}
void SceneGraph::SetLayerByNameRecursively(Engine::GameObject* go, std::string_view layerName) {
    SetLayer(go, layerName);
}
void SceneGraph::SetLayerRecursively(Engine::Transform* node, int layer) {
    if (node != nullptr && layer >= 0 && layer <= 31) {
        SetLayerTree(*node, layer);
    }
}
// Any non-zero value counts as active, so 2 acts like 1. The comparison uses the object's own flag
// and avoids a needless SetActive call.
void SceneGraph::SetGoActive(Engine::GameObject* go, int enabled) {
    if (go != nullptr && go->ActiveSelf() != (enabled != 0)) {
        go->SetActive(enabled != 0);
    }
}
void SceneGraph::SetTransformScale(Engine::Transform* trans, float scale) {
    if (trans == nullptr) {
        MissingObject("Transform");
    }
    trans->SetLocalScale({scale, scale, scale});
}

Engine::Transform& SceneGraph::ChildByName(Engine::Transform& root, std::string_view name) {
    if (Engine::Transform* found = root.Find(name)) {
        return *found;
    }
    // Each missing segment of a '/' path becomes an empty child of the one before it.
    Engine::Transform* parent = &root;
    // For "a/b", the first pass takes "a" from 0 to 1 and the second "b" from 2 to 3; start then
    // becomes 4, past the size of 3, and the loop ends.
    std::size_t start = 0;
    while (start <= name.size()) {
        // After the last '/' find returns npos, which min turns into the end of the name.
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        // Segments that already exist are reused: if "a" is there, "a/b" creates only "b" beneath
        // it.
        Engine::Transform* next = parent->Find(segment);
        if (next == nullptr) {
            Engine::GameObject& go = Engine::GameObject::Create(segment);
            go.GetTransform().SetParent(parent, true);
            next = &go.GetTransform();
        }
        parent = next;
        start = end + 1;
    }
    return *parent;
}

} // namespace Quern
