#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the engine's and the kits' classes as scripts see them, the foundation's own, the common delegate
// types and the template fields of all of them into a script state: the bottom of the system's bindings.
class FoundationScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
