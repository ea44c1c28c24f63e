#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class Transform;

// A node of the scene graph: a transform, components, an active flag, a layer and a tag.
class GameObject final : public Object {
public:
    // Creates an active object at the root of the active scene.
    static GameObject& Create(std::string_view name = "GameObject");
    // First active root-to-leaf match of a '/' path, or a name anywhere in the loaded scenes.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    // Every active object with the tag, scene by scene, depth first.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    GameObject();
    ~GameObject() override;

    Transform& GetTransform() const { return *transform; }
    Scene* GetScene() const;

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);

    int Layer() const { return layer; }
    void SetLayer(int value);
    const std::string& Tag() const { return tag; }
    void SetTag(std::string_view value) { tag = value; }
    bool CompareTag(std::string_view value) const { return tag == value; }
    // Marked as never moving.
    bool isStatic = false;

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T> T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* t = ComponentCast<T>::Of(c.get()); t != nullptr && !c->WasDestroyed()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> T& GetOrAddComponent() {
        if (T* t = GetComponent<T>()) {
            return *t;
        }
        return AddComponent<T>();
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components) {
            if (auto* t = ComponentCast<T>::Of(c.get()); t != nullptr && !c->WasDestroyed()) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Calls `f(T&)` for each component of type T, in order, without gathering them; components added by `f`
    // are visited too.
    template <class T, class F> void ForEachComponent(F&& f) const {
        for (size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (auto* t = ComponentCast<T>::Of(c); t != nullptr && !c->WasDestroyed()) {
                f(*t);
            }
        }
    }
    // Depth-first, this object first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors.
    template <class T> T* GetComponentInParent() const;
    // Component whose type name is `typeName`, or null.
    Component* GetComponentByName(std::string_view typeName) const;

    const std::vector<std::shared_ptr<Component>>& Components() const { return components; }

private:
    friend class Transform;
    friend class Component;
    friend class ObjectLifetime;
    friend class Scene;

    void Attach(std::shared_ptr<Component> c);
    void Detach(Component& c);
    void DestroyNow() override;
    // Runs the activation calls after this object's activity in the hierarchy changed.
    void PropagateActivation();

    std::vector<std::shared_ptr<Component>> components;
    Transform* transform = nullptr; // components[0]
    bool activeSelf = true;
    int layer = 0;
    std::string tag = "Untagged";
    int sceneHandle = 0; // scene of a root object
};

} // namespace Engine

#include "engine/core/Transform.h"

namespace Engine {

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) {
        return nullptr;
    }
    if (T* t = GetComponent<T>()) {
        return t;
    }
    for (int i = 0; i < transform->ChildCount(); ++i) {
        GameObject& child = transform->GetChild(i).GetGameObject();
        if (includeInactive || child.ActiveSelf()) {
            if (T* t = child.GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) {
        return out;
    }
    for (T* t : GetComponents<T>()) {
        out.push_back(t);
    }
    for (int i = 0; i < transform->ChildCount(); ++i) {
        GameObject& child = transform->GetChild(i).GetGameObject();
        if (includeInactive || child.ActiveSelf()) {
            for (T* t : child.GetComponentsInChildren<T>(includeInactive)) {
                out.push_back(t);
            }
        }
    }
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform; t != nullptr; t = t->Parent()) {
        if (T* c = t->GetGameObject().GetComponent<T>()) {
            return c;
        }
    }
    return nullptr;
}

} // namespace Engine
