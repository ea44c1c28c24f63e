#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the UI subsystem's classes, and the control-type codes by which scripts name a kind of control into a
// script state's module tree, after what lies below it.
class UIScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
