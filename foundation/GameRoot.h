#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quern {

// The game-root behaviour, registered by start-up when it creates it, so that the framework's
// per-process objects can live on its object without knowing the start-up classes; and the engine
// behaviour beside it, which hosts the framework's routines that outlive the objects starting them.
class GameRoot {
public:
    static void Set(Engine::Component* root) { instance = root; }
    // Null before start-up has created the root and once the root is destroyed.
    static Engine::Component* Get() { return instance.Get(); }
    // The root as `T` (start-up's root implements `IGameRoot`); null when it is none or not a `T`.
    template <class T> static T* As() { return dynamic_cast<T*>(Get()); }

    static void SetHost(Engine::Behaviour* host) { engineHost = host; }
    // Null outside the running game (a bare scene, a test without the engine behaviour).
    static Engine::Behaviour* Host() { return engineHost.Get(); }

private:
    static inline Engine::Ref<Engine::Component> instance;
    static inline Engine::Ref<Engine::Behaviour> engineHost;
};

} // namespace Quern
