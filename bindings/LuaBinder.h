#pragma once

namespace Engine {
class LuaState;
}

// The module tree of the script bindings: every subsystem's bound classes, delegate constructors, delegate
// types and control-type codes, bound bottom up. Start-up hands `Bind` to the script host.
class LuaBinder {
public:
    static void Bind(Engine::LuaState& state);
};
