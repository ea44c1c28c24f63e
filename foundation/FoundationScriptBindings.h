#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the engine's and the kits' classes as scripts see them, and the foundation's into a script state's
// module tree, after nothing: it is the bottom of the system.
class FoundationScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
