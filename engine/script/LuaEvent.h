#pragma once

#include "engine/core/Event.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaEventOp.h"
#include "engine/script/LuaState.h"

#include <type_traits>

namespace Engine {

namespace LuaBindDetail {

template <class E> struct EventOf;
template <class... A> struct EventOf<Event<A...>> { using Sig = void(A...); };

// The event behind a member pointer (argument 1 is the object) or a static event's address.
template <auto E> auto* ResolveEvent(lua_State* L) {
    using ET = decltype(E);
    if constexpr (std::is_member_object_pointer_v<ET>) {
        using C = typename Member<ET>::Class;
        C* self = LuaType<C*>::Check(L, 1);
        if (self == nullptr) {
            ThrowNilObject(Upvalue(L, 2));
        }
        return &(self->*E);
    } else {
        return E;
    }
}

} // namespace LuaBindDetail

// Reading an event gives the proxy on which `+ fn` and `- fn` build operation objects.
template <auto E> int LuaEventGetter(lua_State* L) {
    return LuaBindDetail::Guarded(L, [L] {
        LuaBindDetail::ResolveEvent<E>(L);
        LuaEventOp::PushProxy(L);
        return 1;
    });
}

// Assigning an event accepts only an operation object: an addition adds a delegate made from the
// function, a removal takes out the first handler made from the same function.
template <auto E> int LuaEventSetter(lua_State* L) {
    return LuaBindDetail::Guarded(L, [L] {
        auto* ev = LuaBindDetail::ResolveEvent<E>(L);
        using Sig = typename LuaBindDetail::EventOf<std::remove_pointer_t<decltype(ev)>>::Sig;
        bool isOp = false;
        bool add = LuaEventOp::ReadOp(L, 2, isOp);
        if (!isOp) {
            std::string full = LuaBindDetail::Upvalue(L, 1);
            std::string cls = full.substr(0, full.rfind('.'));
            throw LuaException(
                "The event '" + full +
                "' can only appear on the left hand side of += or -= when used outside of the type '" + cls +
                "'");
        }
        int fn = lua_gettop(L);
        auto& handlers = LuaState::From(L).EventHandlers(ev);
        if (!ev->HasHandlers()) {
            handlers.clear();
        }
        if (add) {
            if (LuaDelegate::TypeCheck) {
                LuaDelegate::TypeCheck(typeid(std::function<Sig>));
            }
            auto target = LuaDelegate::Obtain(L, fn, 0);
            int id = ev->Add(LuaDelegateCall<Sig>{target});
            handlers.push_back({id, target});
            return 0;
        }
        for (auto it = handlers.begin(); it != handlers.end(); ++it) {
            it->second->Func().Push(L);
            bool same = lua_rawequal(L, -1, fn) != 0;
            lua_pop(L, 1);
            if (same) {
                ev->Remove(it->first);
                handlers.erase(it);
                break;
            }
        }
        return 0;
    });
}

} // namespace Engine
