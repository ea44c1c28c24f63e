#pragma once

#include "engine/script/LuaRef.h"
#include "engine/script/LuaStack.h"
#include "engine/script/LuaValue.h"

#include <utility>
#include <vector>

namespace Engine {

// A reference to a script function with the protected-call sequence: BeginPCall pushes the error handler
// and the function, the caller pushes the arguments, PCall runs it (a script error is thrown as
// LuaException with its traceback) and EndPCall restores the stack.
class LuaFunction : public LuaRef {
public:
    LuaFunction() = default;
    LuaFunction(lua_State* L, int index) : LuaRef(L, index) {}
    explicit LuaFunction(LuaRef ref) : LuaRef(std::move(ref)) {}

    // Pushes the error handler and the function onto `L` (set here) and returns the stack top to restore;
    // throws when the state is closed.
    int BeginPCall(lua_State*& L) const {
        LuaStateCore* c = CoreOnScriptThread();
        if (c == nullptr || c->L == nullptr || Id() == LUA_NOREF) {
            ThrowClosed();
        }
        // The caller's thread during a bound call; the main state's own stack for a call from C++ alone.
        L = c->Current();
        int top = lua_gettop(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, c->tracebackRef);
        lua_rawgeti(L, LUA_REGISTRYINDEX, Id());
        return top;
    }
    // Calls with `argCount` pushed arguments; `resultCount` results (all with LUA_MULTRET) stay on the
    // stack from `top` + 2, above the error handler.
    static void PCall(lua_State* L, int top, int argCount, int resultCount = LUA_MULTRET) {
        if (LuaCallScope::TooDeep() || lua_pcall(L, argCount, resultCount, top + 1) != 0) {
            Fail(L, top);
        }
    }
    static void EndPCall(lua_State* L, int top) { lua_settop(L, top); }

    template <class... A> void Call(A&&... args) const {
        lua_State* L = nullptr;
        int top = BeginPCall(L);
        Guard guard{L, top};
        (LuaPush(L, std::forward<A>(args)), ...);
        PCall(L, top, sizeof...(A), 0);
    }

    // Calls and converts the first result. All results are kept, so that a function that returns none
    // is told from one that returns nil ("got no value").
    template <class R, class... A> R Invoke(A&&... args) const {
        lua_State* L = nullptr;
        int top = BeginPCall(L);
        Guard guard{L, top};
        (LuaPush(L, std::forward<A>(args)), ...);
        PCall(L, top, sizeof...(A));
        return LuaTypeOf<R>::Check(L, top + 2);
    }

    std::vector<LuaValue> CallValues(const std::vector<LuaValue>& args) const;

private:
    [[noreturn]] static void ThrowClosed();
    // Restores the stack to `top` and throws the error of a failed call (or of one too deep to make).
    [[noreturn]] static void Fail(lua_State* L, int top);

    struct Guard {
        lua_State* L;
        int top;
        ~Guard() { lua_settop(L, top); }
    };
};

template <> struct LuaType<LuaFunction> {
    static bool Test(lua_State* L, int i) {
        int t = lua_type(L, i);
        return t == LUA_TFUNCTION || t == LUA_TNIL;
    }
    static LuaFunction Check(lua_State* L, int i) {
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "function");
        }
        return lua_isnil(L, i) ? LuaFunction() : LuaFunction(L, i);
    }
    static void Push(lua_State* L, const LuaFunction& f) { f.Push(L); }
};

} // namespace Engine
