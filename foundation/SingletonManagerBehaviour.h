#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/GameRoot.h"

namespace BrixFramework {

// Base of the components that exist once per process and live on the game-root object.
template <class T> class SingletonManagerBehaviour : public Engine::Behaviour {
public:
    // The live instance; found on or added to the game-root object when missing. Null without a root.
    static T* Instance() {
        if (T* cached = instance.Get()) {
            return cached;
        }
        Engine::Component* root = Quern::GameRoot::Get();
        if (root == nullptr) {
            return nullptr;
        }
        Engine::GameObject& go = root->GetGameObject();
        T* found = go.GetComponent<T>();
        if (found == nullptr) {
            found = &go.AddComponent<T>();
        }
        instance = found;
        return found;
    }

private:
    static inline Engine::Ref<T> instance;
};

} // namespace BrixFramework
