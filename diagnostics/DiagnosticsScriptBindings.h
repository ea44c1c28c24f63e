#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the diagnostics' classes (data recorder, profiler) into a script state, after what lies below it.
class DiagnosticsScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
