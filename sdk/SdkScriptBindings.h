#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the platform services' classes (account, agents, channel) into a script state, after what lies
// below it.
class SdkScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
