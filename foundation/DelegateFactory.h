#pragma once

#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaException.h"

#include <functional>
#include <lua.hpp>
#include <map>
#include <string>
#include <typeindex>

// Makes delegates of the registered types from script functions (with an optional self table): the live
// delegate of the same function is reused, none gives the type's shared do-nothing delegate.
class DelegateFactory {
public:
    // Empties the registered types; Add then enters them in order, and Accept makes the run time accept
    // only them. The binding registry, which knows every delegate type, fills the list.
    static void Clear() { Dict().clear(); }
    template <class Sig> static void Add(const char* name) {
        Dict()[std::type_index(typeid(std::function<Sig>))] = name;
    }
    static void Accept();
    static bool IsRegistered(const std::type_info& delegateType);
    // Throws "Delegate {0} not register" for a type outside the registered ones.
    static void Require(const std::type_info& delegateType);

    template <class Sig>
    static std::function<Sig> CreateDelegate(lua_State* L, int fnIndex, int selfIndex = 0) {
        Require(typeid(std::function<Sig>));
        if (lua_isnoneornil(L, fnIndex)) {
            return DoNothing<Sig>();
        }
        return Engine::LuaDelegateCall<Sig>{Engine::LuaDelegate::Obtain(L, fnIndex, selfIndex)};
    }

    // The shared do-nothing delegate of a type.
    template <class Sig> static const std::function<Sig>& DoNothing() {
        static const std::function<Sig> none = [](auto&&...) {
            if constexpr (!std::is_void_v<typename std::function<Sig>::result_type>) {
                return typename std::function<Sig>::result_type{};
            }
        };
        return none;
    }

    // A delegate constructor: (fn) or (fn, self).
    template <class Sig> static int Construct(lua_State* L) {
        bool failed = false;
        try {
            int n = lua_gettop(L);
            if (lua_type(L, 1) != LUA_TFUNCTION) {
                throw Engine::LuaException("bad argument #1 (function expected, got " +
                                           std::string(luaL_typename(L, 1)) + ")");
            }
            if (n > 1 && lua_type(L, 2) != LUA_TTABLE) {
                throw Engine::LuaException("bad argument #2 (table expected, got " +
                                           std::string(luaL_typename(L, 2)) + ")");
            }
            std::function<Sig> d = CreateDelegate<Sig>(L, 1, n > 1 ? 2 : 0);
            Engine::LuaType<std::function<Sig>>::Push(L, d);
        } catch (const std::exception& e) {
            lua_pushstring(L, e.what());
            failed = true;
        }
        return failed ? lua_error(L) : 1;
    }

private:
    static std::map<std::type_index, std::string>& Dict();
};
