#pragma once

#include "engine/core/Object.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/script/LuaState.h"
#include "engine/ui/events/UIEvent.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

// Script surface of the widget events (Engine.Events.UIEvent and its instantiations by argument type).
// A widget's event pushes as a plain object that keeps its widget's storage alive; listeners made from
// script functions are remembered with the function, so RemoveListener(fn) takes out the one made from it.
template <class... A> class Engine_Events_UIEventWrap {
public:
    using EventType = UIEvent<A...>;

    static void Register(LuaRegistrar& r, std::string_view name) {
        r.BeginClass<EventType>(name);
        r.Function("AddListener", &AddListener);
        r.Function("RemoveListener", &RemoveListener);
        r.Function("RemoveAllListeners", &RemoveAllListeners);
        r.Function("Invoke", &LuaFunctionOf<&EventType::Invoke>);
        r.Function("GetPersistentEventCount", &LuaFunctionOf<&EventType::GetPersistentEventCount>);
        r.EndClass();
    }

    // The getter of a widget's event member: `r.Var("onClick", &LuaGetter<&Of<&Button::onClick>>, nullptr)`.
    template <auto M, class C = typename LuaBindDetail::Member<decltype(M)>::Class>
    static std::shared_ptr<EventType> Of(C* self) {
        return std::shared_ptr<EventType>(self->shared_from_this(), &(self->*M));
    }

private:
    // Text listeners take the text by reference, the type scripts may create for them.
    using Sig = std::conditional_t<std::is_same_v<void(A...), void(std::string)>, void(const std::string&),
                                   void(A...)>;

    static EventType& Self(lua_State* L, int expected) {
        if (lua_gettop(L) != expected) {
            throw LuaException(LuaBindDetail::Upvalue(L, 1) + ": expected " + std::to_string(expected) +
                               " arguments, got " + std::to_string(lua_gettop(L)));
        }
        EventType* ev = LuaType<EventType*>::Check(L, 1);
        if (ev == nullptr) {
            throw LuaException("attempt to call " + LuaBindDetail::Upvalue(L, 2) + " on a nil value");
        }
        return *ev;
    }
    static void CheckFunction(lua_State* L) {
        if (lua_type(L, 2) != LUA_TFUNCTION) {
            LuaThrowArg(L, 2, "function");
        }
    }
    // The script-made listeners of `ev`; entries of a list that has since been emptied are stale.
    static auto& Handlers(lua_State* L, EventType& ev) {
        auto& handlers = LuaState::From(L).EventHandlers(&ev);
        if (ev.GetListenerCount() == 0) {
            handlers.clear();
        }
        return handlers;
    }

    static int AddListener(lua_State* L) {
        return LuaBindDetail::Guarded(L, [L] {
            EventType& ev = Self(L, 2);
            CheckFunction(L);
            if (LuaDelegate::TypeCheck) {
                LuaDelegate::TypeCheck(typeid(std::function<Sig>));
            }
            auto& handlers = Handlers(L, ev);
            auto target = LuaDelegate::Obtain(L, 2, 0);
            handlers.push_back({ev.AddListener(LuaDelegateCall<Sig>{target}), target});
            return 0;
        });
    }
    static int RemoveListener(lua_State* L) {
        return LuaBindDetail::Guarded(L, [L] {
            EventType& ev = Self(L, 2);
            CheckFunction(L);
            auto& handlers = Handlers(L, ev);
            for (auto it = handlers.begin(); it != handlers.end(); ++it) {
                it->second->Func().Push(L);
                bool same = lua_rawequal(L, -1, 2) != 0;
                lua_pop(L, 1);
                if (same) {
                    ev.RemoveListener(it->first);
                    handlers.erase(it);
                    break;
                }
            }
            return 0;
        });
    }
    static int RemoveAllListeners(lua_State* L) {
        return LuaBindDetail::Guarded(L, [L] {
            EventType& ev = Self(L, 1);
            ev.RemoveAllListeners();
            LuaState::From(L).EventHandlers(&ev).clear();
            return 0;
        });
    }
};

} // namespace Engine
