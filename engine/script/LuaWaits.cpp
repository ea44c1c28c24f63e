/*
 * Lets script coroutines sleep for a time or a number of frames. Register runs a Lua chunk that
 * adds start and stop and returns a resume helper, then installs wait and step as closures over a
 * host handle and that helper. A wait starts a routine on the host and yields; when the delay is
 * over, the routine calls the helper, which continues the coroutine.
 */
#include "engine/script/LuaWaits.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaState.h"

#include <memory>

namespace Engine {

namespace {

// Stopping only marks the coroutine: the helper skips it when its wait ends. The weak keys let a
// marked coroutine be collected.
constexpr const char* kHelpers = R"(
local create, resume, status, running = coroutine.create, coroutine.resume, coroutine.status, coroutine.running
local stopped = setmetatable({}, {__mode = "k"})
function coroutine.start(fn, ...)
    local co = create(fn)
    local ok, err = resume(co, ...)
    if not ok then error(debug.traceback(co, err), 2) end
    return co
end
function coroutine.stop(co) stopped[co] = true end
return function(co)
    if stopped[co] or status(co) ~= "suspended" then return end
    local ok, err = resume(co)
    if not ok then error(debug.traceback(co, err), 0) end
end
)";

// The host behaviour, held by handle in a userdata upvalue of the wait functions.
struct Host {
    Ref<Behaviour> behaviour;
};

// The references come in by value because the routine outlives the call that creates it. A
// `frames` above zero selects the frame wait, otherwise `seconds` counts.
Routine ResumeAfter(LuaFunction resume, LuaRef thread, float seconds, int frames) {
    if (frames > 0) {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
        }
    } else {
        co_await WaitForSeconds{seconds};
    }
    if (!resume.IsAlive()) {
        co_return;
    }
    try {
        resume.Call(thread);
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

int Suspend(lua_State* L, float seconds, int frames) {
    // The result is 1 on the main thread, which can't yield.
    if (lua_pushthread(L) == 1) {
        return luaL_error(L, "a wait must run inside a coroutine");
    }
    // The reference keeps the sleeping coroutine from being collected.
    LuaRef thread(L, -1);
    lua_pop(L, 1);
    auto* host = static_cast<Host*>(lua_touserdata(L, lua_upvalueindex(1)));
    Behaviour* behaviour = host->behaviour.Get();
    if (behaviour == nullptr) {
        return luaL_error(L, "the host of script waits is gone");
    }
    LuaFunction resume(L, lua_upvalueindex(2));
    behaviour->StartRoutine(ResumeAfter(std::move(resume), std::move(thread), seconds, frames));
    return lua_yield(L, 0);
}

} // namespace

int LuaWaits::Wait(lua_State* L) {
    return Suspend(L, static_cast<float>(luaL_checknumber(L, 1)), 0);
}

int LuaWaits::Step(lua_State* L) {
    int frames = static_cast<int>(luaL_optinteger(L, 1, 1));
    // Zero would select the timed wait, so step(0) and step(-2) wait one frame, as step() does.
    return Suspend(L, 0, frames > 0 ? frames : 1);
}

void LuaWaits::Register(LuaState& state, Behaviour* host) {
    lua_State* L = state.L();
    int top = lua_gettop(L);
    if (luaL_loadbuffer(L, kHelpers, std::char_traits<char>::length(kHelpers), "=waits") != 0 ||
        lua_pcall(L, 0, 1, 0) != 0) {
        // Copied before the stack is cut, after which Lua may free the string.
        std::string msg = lua_tostring(L, -1);
        lua_settop(L, top);
        throw std::runtime_error(msg);
    }
    int resume = lua_gettop(L);
    lua_getglobal(L, "coroutine");
    int co = lua_gettop(L);
    for (auto [name, fn] : {std::pair{"wait", &LuaWaits::Wait}, std::pair{"step", &LuaWaits::Step}}) {
        void* mem = lua_newuserdata(L, sizeof(Host));
        std::construct_at(static_cast<Host*>(mem), Host{Ref<Behaviour>(host)});
        lua_newtable(L);
        // Lua frees userdata without running C++ destructors, so __gc destroys the Host.
        lua_pushcfunction(L, [](lua_State* S) {
            std::destroy_at(static_cast<Host*>(lua_touserdata(S, 1)));
            return 0;
        });
        lua_setfield(L, -2, "__gc");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, resume);
        // Upvalue 1 is the host userdata and 2 the helper, the order Suspend reads them in.
        lua_pushcclosure(L, fn, 2);
        lua_setfield(L, co, name);
    }
    lua_settop(L, top);
}

} // namespace Engine
