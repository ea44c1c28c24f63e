#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the entity subsystem's classes into a script state's module tree, after
// what lies below it.
class EntityScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
