#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the widgets' classes, with their control-type codes into a script state's module tree, after
// what lies below it.
class WidgetsScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
