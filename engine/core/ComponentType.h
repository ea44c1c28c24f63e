#pragma once

#include <string_view>
#include <typeinfo>

namespace Engine {

class Component;
class GameObject;
class Object;

// A component type as a value, for lookups chosen at run time (type tables, scripts). The scene-object
// type itself is one too: looking it up on an object gives the object.
class ComponentType {
public:
    template <class T> static const ComponentType& Of() {
        static const ComponentType type(typeid(T).name(),
                                        [](const GameObject& go) -> Object* { return FindOn<T>(go); });
        return type;
    }
    static const ComponentType& GameObjectType();

    std::string_view Name() const { return name; }
    bool IsGameObject() const { return this == &GameObjectType(); }
    // The object's first component of this type (derived types match), the object itself for the
    // scene-object type, or null.
    Object* FindOn(const GameObject& go) const { return find(go); }

private:
    using Finder = Object* (*)(const GameObject&);
    ComponentType(std::string_view n, Finder f) : name(n), find(f) {}
    template <class T> static Object* FindOn(const GameObject& go);

    std::string_view name;
    Finder find;
};

} // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {

template <class T> Object* ComponentType::FindOn(const GameObject& go) {
    return go.GetComponent<T>();
}

} // namespace Engine
