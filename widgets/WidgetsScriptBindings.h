#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the widgets' classes into a script state, after what lies below it, and adds their control-type
// codes.
class WidgetsScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
