#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the entity subsystem's classes, delegate types and template fields into a script state, after
// what lies below it.
class EntityScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
