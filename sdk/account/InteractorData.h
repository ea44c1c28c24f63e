#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "sdk/account/FType.h"

namespace RillSDK {

// One looked-up control: its declared kind, the component of that kind and its object.
class InteractorData {
public:
    InteractorData() = default;
    InteractorData(FType type, Engine::GameObject* go, Engine::Component* component)
        : ObjectType(type), sceneObject(go), interactor(component) {}

    Engine::GameObject* GetSceneObject() const { return sceneObject.Get(); }
    template <class T> T* Get() const { return dynamic_cast<T*>(interactor.Get()); }

    FType ObjectType = FType::Trans;
    Engine::Ref<Engine::GameObject> sceneObject;
    Engine::Ref<Engine::Component> interactor;
};

} // namespace RillSDK
