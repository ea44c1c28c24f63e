#pragma once

#include "engine/script/LuaBind.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaTable.h"

#include <functional>
#include <lua.hpp>
#include <memory>
#include <typeinfo>
#include <utility>

namespace Engine {

// The script side of a delegate: a script function and, optionally, the table it receives first. Delegates
// of every type made from the same function (and table) share one of these through the state's record.
class LuaDelegate {
public:
    explicit LuaDelegate(LuaFunction f) : func(std::move(f)) {}
    LuaDelegate(LuaFunction f, LuaTable s) : func(std::move(f)), self(std::move(s)), withSelf(true) {}

    const LuaFunction& Func() const { return func; }
    const LuaTable& Self() const { return self; }
    bool WithSelf() const { return withSelf; }

    // The protected-call sequence with the table first when there is one.
    template <class... A> void Call(A&&... args) const {
        if (withSelf) {
            func.Call(self, std::forward<A>(args)...);
        } else {
            func.Call(std::forward<A>(args)...);
        }
    }
    template <class R, class... A> R Invoke(A&&... args) const {
        if (withSelf) {
            return func.Invoke<R>(self, std::forward<A>(args)...);
        }
        return func.Invoke<R>(std::forward<A>(args)...);
    }
    // Queues both references for release.
    void ReleaseLater();

    // The live delegate made from the function at `fnIndex` (and the table at `selfIndex`, 0 for none).
    static std::shared_ptr<LuaDelegate> Find(lua_State* L, int fnIndex, int selfIndex);
    // Makes or reuses the delegate for that pair.
    static std::shared_ptr<LuaDelegate> Obtain(lua_State* L, int fnIndex, int selfIndex);

    // Set by the system's delegate factory: throws for a delegate type scripts may not create.
    static inline std::function<void(const std::type_info&)> TypeCheck;

private:
    LuaFunction func;
    LuaTable self;
    bool withSelf = false;
};

// The callable stored in a std::function made from a script delegate.
template <class Sig> struct LuaDelegateCall;
template <class R, class... A> struct LuaDelegateCall<R(A...)> {
    std::shared_ptr<LuaDelegate> target;
    R operator()(A... args) const {
        if constexpr (std::is_void_v<R>) {
            target->Call(std::forward<A>(args)...);
        } else {
            return target->Invoke<R>(std::forward<A>(args)...);
        }
    }
};

// Delegate parameters and results. Scripts hold delegates as functions: a script function becomes a
// delegate (reusing the live one made from the same function), nil gives none; a delegate pushed to a
// script is its own function when it was made from one without a table, otherwise a function calling it.
template <class R, class... A> struct LuaType<std::function<R(A...)>> {
    using Sig = R(A...);
    using Box = std::function<Sig>;

    static bool Test(lua_State* L, int i) {
        int t = lua_type(L, i);
        return t == LUA_TFUNCTION || t == LUA_TNIL;
    }
    static std::function<Sig> Make(lua_State* L, int fnIndex, int selfIndex) {
        if (LuaDelegate::TypeCheck) {
            LuaDelegate::TypeCheck(typeid(std::function<Sig>));
        }
        return LuaDelegateCall<Sig>{LuaDelegate::Obtain(L, fnIndex, selfIndex)};
    }
    static std::function<Sig> Check(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) {
            return {};
        }
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "function");
        }
        return Make(L, i, 0);
    }
    static void Push(lua_State* L, const std::function<Sig>& fn) {
        if (!fn) {
            lua_pushnil(L);
            return;
        }
        if (const auto* call = fn.template target<LuaDelegateCall<Sig>>();
            call != nullptr && !call->target->WithSelf()) {
            call->target->Func().Push(L);
            return;
        }
        void* mem = lua_newuserdata(L, sizeof(Box));
        std::construct_at(static_cast<Box*>(mem), fn);
        if (luaL_newmetatable(L, typeid(Box).name())) {
            lua_pushcfunction(L, [](lua_State* S) {
                std::destroy_at(static_cast<Box*>(lua_touserdata(S, 1)));
                return 0;
            });
            lua_setfield(L, -2, "__gc");
        }
        lua_setmetatable(L, -2);
        lua_pushcclosure(L, &Invoke, 1);
    }
    static int Invoke(lua_State* L) {
        const Box& box = *static_cast<Box*>(lua_touserdata(L, lua_upvalueindex(1)));
        return LuaBindDetail::Guarded(L, [L, &box] {
            return LuaBindDetail::Params<A...>::template Run<R>(
                L, 1, [&box](auto&&... a) -> decltype(auto) { return box(std::forward<decltype(a)>(a)...); },
                std::index_sequence_for<A...>{});
        });
    }
};

} // namespace Engine
