#pragma once

#include "engine/script/LuaStateCore.h"

#include <lua.hpp>
#include <memory>

namespace Engine {

// A registry reference to one script value, owned by whoever holds it. Released on destruction: at once
// on the main thread, otherwise through the state's delayed-release queue; nothing once the state closed.
class LuaRef {
public:
    LuaRef() = default;
    // References the value at `index` of `L`, which must belong to a state made by LuaState.
    LuaRef(lua_State* L, int index);
    LuaRef(LuaRef&& other) noexcept;
    LuaRef& operator=(LuaRef&& other) noexcept;
    LuaRef(const LuaRef&) = delete;
    LuaRef& operator=(const LuaRef&) = delete;
    ~LuaRef() { Release(); }

    // Another reference to the same value.
    LuaRef Clone() const;
    void Release();
    // Always through the queue, whatever the thread.
    void ReleaseLater();

    bool IsAlive() const;
    explicit operator bool() const { return IsAlive(); }
    int Id() const { return ref; }
    // The thread to work on now (LuaStateCore::Current), or null once the state has closed.
    lua_State* State() const;
    // Pushes the value (nil once released or closed) onto `L`, a thread of the same state.
    void Push(lua_State* L) const;
    // Raw equality of the two values.
    bool operator==(const LuaRef& other) const;

protected:
    // The state's core while it lives, for the thread that runs the state's scripts: it is closed only
    // there, so no other thread can end it while that thread uses it, and it is read without locking.
    LuaStateCore* CoreOnScriptThread() const { return core.expired() ? nullptr : rawCore; }

private:
    std::weak_ptr<LuaStateCore> core;
    LuaStateCore* rawCore = nullptr; // what `core` points to
    int ref = LUA_NOREF;
};

} // namespace Engine
