#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the script host's classes (script components, helpers, quality and hardware settings, modules) into
// a script state, after what lies below it.
class ScriptHostScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
