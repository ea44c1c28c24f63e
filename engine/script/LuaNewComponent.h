#pragma once

#include "engine/core/GameObject.h"

namespace Engine {

// "New" of a component class, which lives only on a scene object: a new object named after the class,
// carrying a new component of it. Registered with LuaFactories, so that arguments are refused with the
// constructor error.
template <class T> T& LuaNewComponent() {
    GameObject& go = GameObject::Create();
    T& component = go.AddComponent<T>();
    go.SetName(component.TypeName());
    return component;
}

} // namespace Engine
