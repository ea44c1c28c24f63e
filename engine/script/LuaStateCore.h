#pragma once

#include "engine/script/LuaCallScope.h"

#include <lua.hpp>
#include <mutex>
#include <vector>

namespace Engine {

// The part of a script state that references outlive: the raw state while it is open and the queue of
// registry references whose release waits for the main thread. References hold it weakly, so a release
// after the state has closed does nothing.
struct LuaStateCore {
    lua_State* L = nullptr;       // the main state
    int tracebackRef = LUA_NOREF; // the error handler of protected calls
    std::mutex pendingMutex;
    std::vector<int> pending;

    // The thread to work on now: that of the innermost script call into the run time when it belongs to
    // this state, else the main state (C++ with no script caller: a frame beat, a routine step, a
    // destructor), whose own stack is then used. Null once the state has closed.
    lua_State* Current() const {
        lua_State* caller = LuaCallScope::Innermost();
        return caller == nullptr || caller == L ? L : OwnOrMain(caller);
    }

    void Queue(int ref) {
        std::lock_guard lock(pendingMutex);
        pending.push_back(ref);
    }

private:
    lua_State* OwnOrMain(lua_State* caller) const;
};

} // namespace Engine
