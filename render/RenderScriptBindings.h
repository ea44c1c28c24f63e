#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the render subsystem's classes (audio, effects, image effects, shadows) into a script state, after
// what lies below it.
class RenderScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
