#pragma once

#include <lua.hpp>

namespace Engine {

// Marks the thread a script call into the run time came from (a coroutine's, when called from one) for as
// long as the call runs; calls nest. C++ that reaches back into the script during the call (a delegate, an
// event, a table read, a file run, a reference) works on that thread: the one the VM is running, not the
// main state, which may itself be waiting in a resume.
class LuaCallScope {
public:
    explicit LuaCallScope(lua_State* L) : outer(innermost) { innermost = L; }
    ~LuaCallScope() { innermost = outer; }
    LuaCallScope(const LuaCallScope&) = delete;
    LuaCallScope& operator=(const LuaCallScope&) = delete;

    // The thread of the innermost script call on this OS thread, or null outside any.
    static lua_State* Innermost() { return innermost; }

private:
    lua_State* outer;
    static inline thread_local lua_State* innermost = nullptr;
};

} // namespace Engine
