#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quern {

// The game-root behaviour, registered by start-up when it creates it, so that the framework's
// per-process objects can live on its object without knowing the start-up classes.
class GameRoot {
public:
    static void Set(Engine::Component* root) { instance = root; }
    // Null before start-up has created the root and once the root is destroyed.
    static Engine::Component* Get() { return instance.Get(); }

private:
    static inline Engine::Ref<Engine::Component> instance;
};

} // namespace Quern
