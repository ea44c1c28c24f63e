#pragma once

#include <lua.hpp>
#include <mutex>
#include <vector>

namespace Engine {

// The part of a script state that references outlive: the raw state while it is open and the queue of
// registry references whose release waits for the main thread. References hold it weakly, so a release
// after the state has closed does nothing.
struct LuaStateCore {
    lua_State* L = nullptr;
    int tracebackRef = LUA_NOREF; // the error handler of protected calls
    std::mutex pendingMutex;
    std::vector<int> pending;

    void Queue(int ref) {
        std::lock_guard lock(pendingMutex);
        pending.push_back(ref);
    }
};

} // namespace Engine
