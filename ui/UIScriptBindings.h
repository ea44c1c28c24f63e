#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the UI subsystem's classes and delegate types into a script state, after what lies below it, and
// fills the control-type codes by which scripts name a kind of control with those of the UI and below.
class UIScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
