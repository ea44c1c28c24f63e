#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string_view>

namespace Quern {

// Helpers on the scene graph that every subsystem and the scripts (through `Util`) share.
class SceneGraph {
public:
    // The relative path `name` below `go` when it resolves, else the first transform named `name` found
    // depth first from `go` itself.
    static Engine::Transform* GetParaChild(Engine::GameObject* go, std::string_view name);
    // Pre-order: `t` itself, then each child's subtree in child order.
    static Engine::Transform* GetChildRecurse(Engine::Transform& t, std::string_view name);
    // The object at the relative "/" path below `go`, or below its parent for Peer; throws for none and for
    // Peer without a parent.
    static Engine::GameObject* Child(Engine::GameObject* go, std::string_view subnode);
    static Engine::GameObject* Child(Engine::Transform* go, std::string_view subnode);
    static Engine::GameObject* Peer(Engine::GameObject* go, std::string_view subnode);
    static Engine::GameObject* Peer(Engine::Transform* go, std::string_view subnode);
    // Deferred destroy of every child, last first.
    static void ClearChild(Engine::Transform* go);
    // False, changing nothing, for none or a layer outside 0..31.
    static bool SetLayer(Engine::GameObject* go, std::string_view layerStr);
    // A name that does not resolve changes nothing.
    static void SetLayerByNameRecursively(Engine::GameObject* go, std::string_view layerName);
    static void SetLayerRecursively(Engine::Transform* node, int layer);
    // Non-zero means active; set only when the own flag differs.
    static void SetGoActive(Engine::GameObject* go, int enabled);
    // Throws for none.
    static void SetTransformScale(Engine::Transform* trans, float scale);
    // The child named `name` of `root` (a '/' path goes through descendants); missing path segments are made
    // as empty children.
    static Engine::Transform& ChildByName(Engine::Transform& root, std::string_view name);
    // The object's component of kind T, added when it has none.
    template <class T> static T& BrixAddComponent(Engine::GameObject& go) {
        return go.GetOrAddComponent<T>();
    }
    template <class T> static T& BrixAddComponent(Engine::Transform& t) {
        return t.GetGameObject().GetOrAddComponent<T>();
    }

private:
    static void SetLayerTree(Engine::Transform& t, int layer);
};

} // namespace Quern
