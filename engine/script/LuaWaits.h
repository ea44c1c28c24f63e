#pragma once

#include "engine/core/Behaviour.h"

#include <lua.hpp>

namespace Engine {

class LuaState;

// Script-side waits stepped by a host behaviour's routines: coroutine.start(fn, ...),
// coroutine.wait(seconds), coroutine.step([frames]), coroutine.stop(co). A waiting coroutine resumes from the
// host's routine; its script errors are logged. Waits end with the host.
class LuaWaits {
public:
    static void Register(LuaState& state, Behaviour* host);

private:
    static int Wait(lua_State* L);
    static int Step(lua_State* L);
};

} // namespace Engine
