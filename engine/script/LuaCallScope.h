#pragma once

#include <lua.hpp>

namespace Engine {

// Marks the thread a script call into the run time came from (a coroutine's, when called from one) for as
// long as the call runs; calls nest. C++ that reaches back into the script during the call (a delegate, an
// event, a table read, a file run, a reference) works on that thread: the one the VM is running, not the
// main state, which may itself be waiting in a resume.
class LuaCallScope {
public:
    explicit LuaCallScope(lua_State* L) : outer(current.innermost) {
        current.innermost = L;
        ++current.depth;
    }
    ~LuaCallScope() {
        current.innermost = outer;
        --current.depth;
    }
    LuaCallScope(const LuaCallScope&) = delete;
    LuaCallScope& operator=(const LuaCallScope&) = delete;

    // The thread of the innermost script call on this OS thread, or null outside any.
    static lua_State* Innermost() { return current.innermost; }

    // Each script call back into a script from inside a bound call nests on the C stack. Past this depth
    // the call into the script fails with a script error instead, as a script's own recursion does.
    static constexpr int kMaxDepth = 200;
    static bool TooDeep() { return current.depth >= kMaxDepth; }
    static constexpr const char* kTooDeepMessage = "stack overflow (scripts called back through the binding "
                                                   "200 calls deep)";

private:
    struct Current {
        lua_State* innermost;
        int depth;
    };
    lua_State* outer;
    static inline thread_local Current current{nullptr, 0};
};

} // namespace Engine
