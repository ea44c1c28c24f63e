#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string_view>

// Base of the framework's components: cached object access, a per-component time scale, deletion that
// stops once the application quits, and destruction notifications.
class QBehaviour : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "QBehaviour"; }

    Engine::Transform& CachedTransform();
    Engine::GameObject& CachedGameObject();
    static bool IsApplicationQuited() { return isApplicationQuited; }

    virtual float TimeScale() const { return _TimeScale; }
    virtual void SetTimeScale(float value) { _TimeScale = value; }
    void Delete() { Delete(0.0f); }
    // Destroys the whole object after `time` seconds; nothing once the application is quitting.
    virtual void Delete(float time);
    // Destroys this component only, even while quitting.
    virtual void DeleteSelf();

    // Set when the engine destroys this component, before the events are raised.
    bool IsDestroyed = false;
    Engine::Event<QBehaviour&> DestroyEvent;
    static inline Engine::Event<QBehaviour&> StaticDestroyEvent;
    static inline std::function<void()> ApplicationQuitEvent;

    static void ResetForTests() {
        isApplicationQuited = false;
        ApplicationQuitEvent = nullptr;
        StaticDestroyEvent.Clear();
    }

protected:
    // Destruction handler; overriding classes call it first.
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    Engine::Ref<Engine::Transform> _cachedTransform;
    Engine::Ref<Engine::GameObject> _cacheGameObject;
    float _TimeScale = 1.0f;
    static inline bool isApplicationQuited = false;
};
