#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/SceneManager.h"

#include <typeinfo>
#include <vector>

namespace RillSDK {

// A component that exists once per T: found among the loaded objects or made on a new object named after
// the component's type name.
// Once it was destroyed or the application quit, Instance stays null for the rest of the process.
template <class T> class MonoSingleton : public Engine::Behaviour {
public:
    static T* Instance() {
        if (applicationIsQuitting)
            return nullptr;
        if (_instance.Get() == nullptr) {
            T* found = FindLoaded();
            if (found == nullptr) {
                Engine::GameObject& go = Engine::GameObject::Create();
                found = &go.template AddComponent<T>();
                go.SetName(found->TypeName());
            }
            _instance = found;
            static const bool resetRegistered =
                Engine::ResetRegistry::Add(typeid(T).name(), [] { ResetForTests(); });
            (void)resetRegistered;
        }
        return _instance.Get();
    }
    static bool HasInstance() { return _instance.Get() != nullptr; }
    static bool IsDestroyed() { return !HasInstance(); }

    void OnDestroy() override { Stop(); }
    void OnApplicationQuit() override { Stop(); }

    static void ResetForTests() {
        _instance = nullptr;
        applicationIsQuitting = false;
    }

private:
    static void Stop() {
        _instance = nullptr;
        applicationIsQuitting = true;
    }
    static T* FindLoaded() {
        std::vector<Engine::Scene*> scenes = Engine::SceneManager::AllScenes();
        scenes.push_back(&Engine::SceneManager::KeptScene());
        for (Engine::Scene* scene : scenes)
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                if (T* t = root->GetComponentInChildren<T>())
                    return t;
        return nullptr;
    }

    static inline Engine::Ref<T> _instance{};
    static inline bool applicationIsQuitting = false;
};

} // namespace RillSDK
