/*
 * Carries sample readers between C++ and Lua in both directions. Check wraps a script function in
 * a LuaDelegateCall, which copies the samples into a Lua list, runs the function and copies the
 * list back. Push unwraps such a delegate to its script function and boxes any other reader in a
 * userdata called through CallReader.
 */
#include "engine/assets/lua/Engine_AudioClip_PCMReaderCallbackWrap.h"

#include <vector>

namespace Engine {

namespace {

using Reader = AudioClip::PCMReaderCallback;

// Calls upvalue 1 with upvalue 2 (the self table) before the arguments.
int CallWithSelf(lua_State* L) {
    // With one argument a, the stack grows to a, function, self, a. The call consumes the last
    // three, so what then lies above the first n slots is the results.
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, lua_upvalueindex(2));
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, i);
    }
    lua_call(L, n + 1, LUA_MULTRET);
    return lua_gettop(L) - n;
}

// Fills the list argument through the reader boxed in upvalue 1.
int CallReader(lua_State* L) {
    const Reader& reader = *static_cast<Reader*>(lua_touserdata(L, lua_upvalueindex(1)));
    return LuaBindDetail::Guarded(L, [L, &reader] {
        // The reader fills a C++ copy, so the samples are written back into the caller's own
        // table, data[0] at index 1.
        std::vector<float> data = LuaType<std::vector<float>>::Check(L, 1);
        reader(data);
        for (size_t k = 0; k < data.size(); ++k) {
            lua_pushnumber(L, data[k]);
            lua_rawseti(L, 1, static_cast<int>(k + 1));
        }
        return 0;
    });
}

} // namespace

void LuaType<std::span<float>>::Push(lua_State* L, std::span<const float> data) {
    lua_createtable(L, static_cast<int>(data.size()), 0);
    for (size_t k = 0; k < data.size(); ++k) {
        lua_pushnumber(L, data[k]);
        lua_rawseti(L, -2, static_cast<int>(k + 1));
    }
}

void LuaDelegateCall<void(std::span<float>)>::operator()(std::span<float> data) const {
    lua_State* L = nullptr;
    const int top = target->Func().BeginPCall(L);
    // Restores the stack height on every way out, an exception included.
    struct Restore {
        lua_State* L;
        int top;
        ~Restore() { lua_settop(L, top); }
    } restore{L, top};
    // The list sits below the error handler so it outlives the call: list, handler, function, arguments.
    LuaType<std::span<float>>::Push(L, data);
    // With top at 5, the list moves to index 6 and pushes the handler and the function up to 7 and
    // 8.
    lua_insert(L, top + 1);
    const int list = top + 1;
    int argCount = 1;
    if (target->WithSelf()) {
        target->Self().Push(L);
        ++argCount;
    }
    lua_pushvalue(L, list);
    LuaFunction::PCall(L, list, argCount);
    for (size_t k = 0; k < data.size(); ++k) {
        lua_rawgeti(L, list, static_cast<int>(k + 1));
        // An element the script replaced with something not numeric, or removed, leaves the old
        // sample in place.
        if (lua_isnumber(L, -1)) {
            data[k] = static_cast<float>(lua_tonumber(L, -1));
        }
        lua_pop(L, 1);
    }
}

Reader LuaType<Reader>::Check(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) {
        return {};
    }
    if (!Test(L, i)) {
        LuaThrowArg(L, i, "function");
    }
    if (LuaDelegate::TypeCheck) {
        LuaDelegate::TypeCheck(typeid(Reader));
    }
    return LuaDelegateCall<void(std::span<float>)>{LuaDelegate::Obtain(L, i, 0)};
}

void LuaType<Reader>::Push(lua_State* L, const Reader& fn) {
    if (!fn) {
        lua_pushnil(L);
        return;
    }
    // A reader that came from a script goes back as its own function, without another layer of
    // list copying.
    if (const auto* call = fn.target<LuaDelegateCall<void(std::span<float>)>>()) {
        call->target->Func().Push(L);
        if (call->target->WithSelf()) {
            call->target->Self().Push(L);
            lua_pushcclosure(L, &CallWithSelf, 2);
        }
        return;
    }
    void* mem = lua_newuserdata(L, sizeof(Reader));
    // Lua frees the userdata's memory but knows nothing of C++ destructors, so the copy is
    // constructed in place and destroyed by __gc.
    std::construct_at(static_cast<Reader*>(mem), fn);
    // True only when the metatable is first created in this Lua state, so __gc is set once; the
    // metatable is left on the stack either way.
    if (luaL_newmetatable(L, typeid(Reader).name())) {
        lua_pushcfunction(L, [](lua_State* S) {
            std::destroy_at(static_cast<Reader*>(lua_touserdata(S, 1)));
            return 0;
        });
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, &CallReader, 1);
}

} // namespace Engine
