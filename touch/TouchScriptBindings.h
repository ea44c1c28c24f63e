#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the touch bridge into a script state, after what lies below it.
class TouchScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
