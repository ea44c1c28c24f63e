/*
 * Keeps a script value reachable by storing it in the Lua registry and holding the integer that
 * names its slot. A weak pointer to the state's core tells whether that state still exists, so a
 * reference may outlive it. Moving hands the slot over and leaves LUA_NOREF behind, which turns
 * the source's own Release into a no-op and keeps a slot from being freed twice.
 */
#include "engine/script/LuaRef.h"

#include "engine/core/MainThread.h"
#include "engine/script/LuaState.h"

#include <utility>

namespace Engine {

LuaRef::LuaRef(lua_State* L, int index)
    : core(LuaState::From(L).Core()), rawCore(LuaState::From(L).Core().get()) {
    lua_pushvalue(L, index);
    // luaL_ref pops the copy pushed above, so the caller's stack is left as it was. A nil value
    // takes no slot and gives LUA_REFNIL.
    ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

LuaRef::LuaRef(LuaRef&& other) noexcept
    : core(std::move(other.core)), rawCore(std::exchange(other.rawCore, nullptr)),
      ref(std::exchange(other.ref, LUA_NOREF)) {}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept {
    if (this != &other) {
        Release();
        core = std::move(other.core);
        rawCore = std::exchange(other.rawCore, nullptr);
        ref = std::exchange(other.ref, LUA_NOREF);
    }
    return *this;
}

LuaRef LuaRef::Clone() const {
    LuaRef copy;
    if (lua_State* L = State()) {
        Push(L);
        copy.core = core;
        copy.rawCore = rawCore;
        copy.ref = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    return copy;
}

void LuaRef::Release() {
    if (ref == LUA_NOREF || ref == LUA_REFNIL) {
        ref = LUA_NOREF;
        return;
    }
    if (auto c = core.lock()) {
        if (MainThread::IsCurrent() && c->L != nullptr) {
            luaL_unref(c->Current(), LUA_REGISTRYINDEX, ref);
        } else {
            c->Queue(ref);
        }
    }
    ref = LUA_NOREF;
    core.reset();
    rawCore = nullptr;
}

void LuaRef::ReleaseLater() {
    if (ref != LUA_NOREF && ref != LUA_REFNIL) {
        if (auto c = core.lock()) {
            c->Queue(ref);
        }
    }
    ref = LUA_NOREF;
    core.reset();
    rawCore = nullptr;
}

bool LuaRef::IsAlive() const {
    auto c = core.lock();
    return ref != LUA_NOREF && c && c->L != nullptr;
}

lua_State* LuaRef::State() const {
    auto c = core.lock();
    return c ? c->Current() : nullptr;
}

void LuaRef::Push(lua_State* L) const {
    if (!IsAlive()) {
        lua_pushnil(L);
        return;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
}

bool LuaRef::operator==(const LuaRef& other) const {
    lua_State* L = State();
    // A released or closed reference has no state, so it equals nothing, not even itself.
    if (L == nullptr || L != other.State()) {
        return false;
    }
    Push(L);
    other.Push(L);
    bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

} // namespace Engine
