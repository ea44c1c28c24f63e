#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the touch bridge's classes into a script state's module tree, after
// what lies below it.
class TouchScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
