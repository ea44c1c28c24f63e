#pragma once

#include "engine/core/Event.h"
#include "engine/script/LuaCallScope.h"
#include "engine/script/LuaEventOp.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaSignatures.h"
#include "engine/script/LuaStack.h"
#include "engine/script/LuaValue.h"

#include <exception>
#include <functional>
#include <lua.hpp>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

// The template layer that turns a C++ member into the script function for that member. Each function
// reads its error texts from the two upvalues the registrar gives it ("Class.member", "member"); on a
// successful call it builds no text and allocates nothing beyond what the member's own types need.
//
//   r.Function("Find", &LuaStatic<&GameObject::Find>);
//   r.Function("Child", &LuaOverloads<Pick<Transform* (*)(GameObject*, std::string_view)>(&Util::Child),
//   ...>); r.Var("name", &LuaGetter<&Object::Name>, &LuaSetter<&Object::SetName>);

namespace Engine {

namespace LuaBindDetail {

inline std::string Upvalue(lua_State* L, int n) {
    const char* s = lua_tostring(L, lua_upvalueindex(n));
    return s != nullptr ? s : "?";
}

// Pushes "chunk:line: " of the calling script line, skipping the run time's member lookup functions.
void PushWhere(lua_State* L);

// Runs `body` as a call from the thread `L`; an exception becomes a script error of the calling line.
template <class F> int Guarded(lua_State* L, F&& body) {
    {
        LuaCallScope scope(L);
        try {
            return body();
        } catch (const std::exception& e) {
            lua_pushstring(L, e.what());
        }
    }
    PushWhere(L);
    lua_insert(L, -2);
    lua_concat(L, 2);
    return lua_error(L);
}

[[noreturn]] inline void ThrowNilObject(std::string_view member) {
    throw LuaException("attempt to index " + std::string(member) + " on a nil value");
}

// Getters and setters are called with (object) and (object, value); for statics the object is the class
// table. An instance lookup that has compared the object's metatable with its class table adds this token's
// address after them, and the accessor then skips its own type test of the object.
inline std::string KeyName(lua_State* L) {
    return Upvalue(L, 2);
}
constexpr int kSetterValue = 2;
inline constexpr char kKnownObject = 0;

// The object of an accessor (argument 1) as `Self`; `token` is the index where the lookup's token may be.
template <class Self> Self AccessorSelf(lua_State* L, int token) {
    if constexpr (requires { LuaType<Self>::Known(L, 1); }) {
        if (lua_touserdata(L, token) == &kKnownObject) {
            return LuaType<Self>::Known(L, 1);
        }
    }
    return LuaType<Self>::Check(L, 1);
}

template <class A> struct Arg {
    using Raw = std::remove_cvref_t<A>;
    static constexpr bool isObjectRef = std::is_reference_v<A> && std::is_base_of_v<Object, Raw>;
    static constexpr bool isOut =
        std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>> && !isObjectRef;
    static constexpr bool isVarArgs = std::is_same_v<Raw, LuaVarArgs>;
    using Stored = std::conditional_t<isObjectRef, Raw*, Raw>;

    static bool Test(lua_State* L, int i) {
        if constexpr (isOut || isVarArgs) {
            return true;
        } else if constexpr (isObjectRef) {
            return !lua_isnil(L, i) && LuaType<Raw*>::Test(L, i);
        } else {
            return LuaType<Raw>::Test(L, i);
        }
    }
    static Stored Get(lua_State* L, int i) {
        if constexpr (isOut) {
            return Raw{};
        } else if constexpr (isVarArgs) {
            LuaVarArgs values;
            for (int k = i; k <= lua_gettop(L); ++k) {
                values.push_back(LuaValue::From(L, k));
            }
            return values;
        } else if constexpr (isObjectRef) {
            Raw* p = LuaType<Raw*>::Check(L, i);
            if (p == nullptr) {
                LuaObjectTranslator::ThrowType(L, i, LuaObjectTranslator::ClassOf(L, typeid(Raw)).name);
            }
            return p;
        } else {
            return LuaType<Raw>::Check(L, i);
        }
    }
    static decltype(auto) Pass(Stored& s) {
        if constexpr (isObjectRef) {
            return static_cast<A>(*s);
        } else if constexpr (std::is_reference_v<A>) {
            return static_cast<A>(s);
        } else {
            return std::move(s);
        }
    }
};

template <class R> void PushResult(lua_State* L, R&& r) {
    using Raw = std::remove_cvref_t<R>;
    if constexpr (std::is_lvalue_reference_v<R> && std::is_base_of_v<Object, Raw>) {
        LuaPushEngine<Raw>(L, const_cast<Raw*>(&r));
    } else {
        LuaType<Raw>::Push(L, std::forward<R>(r));
    }
}

template <class... A> struct Params {
    static constexpr bool hasVarArgs = (Arg<A>::isVarArgs || ... || false);
    static constexpr int count = sizeof...(A);
    static constexpr int outs = (static_cast<int>(Arg<A>::isOut) + ... + 0);
    // Output parameters at the end of the list.
    static constexpr int trailingOuts = [] {
        constexpr bool isOut[] = {Arg<A>::isOut..., false};
        int n = 0;
        for (int i = count - 1; i >= 0 && isOut[i]; --i) {
            ++n;
        }
        return n;
    }();

    template <size_t... I> static bool TestAll(lua_State* L, int first, std::index_sequence<I...>) {
        (void)L;
        (void)first;
        return (Arg<A>::Test(L, first + static_cast<int>(I)) && ... && true);
    }
    static bool Matches(lua_State* L, int first) {
        int n = lua_gettop(L) - first + 1;
        if (hasVarArgs ? n < count - 1 : n != count) {
            return false;
        }
        return TestAll(L, first, std::index_sequence_for<A...>{});
    }

    // Reads the arguments from `first`, calls `call` with them and pushes the result and outputs.
    template <class R, class Call, size_t... I>
    static int Run(lua_State* L, int first, Call&& call, std::index_sequence<I...>) {
        std::tuple<typename Arg<A>::Stored...> args{Arg<A>::Get(L, first + static_cast<int>(I))...};
        int pushed = 0;
        if constexpr (std::is_void_v<R>) {
            call(Arg<A>::Pass(std::get<I>(args))...);
        } else {
            PushResult<R>(L, call(Arg<A>::Pass(std::get<I>(args))...));
            pushed = 1;
        }
        (
            [&] {
                if constexpr (Arg<A>::isOut) {
                    LuaType<typename Arg<A>::Raw>::Push(L, std::get<I>(args));
                    ++pushed;
                }
            }(),
            ...);
        return pushed;
    }
};

// The class an object parameter points to (T* or std::shared_ptr<T> of a class T), else void.
template <class A> struct ObjectParam { using Type = void; };
template <class T>
requires std::is_class_v<T>
struct ObjectParam<T*> {
    using Type = T;
};
template <class T> struct ObjectParam<std::shared_ptr<T>> { using Type = T; };
template <class A> using ObjectOf = typename ObjectParam<std::remove_cvref_t<A>>::Type;

// The registrar gives a free function a third upvalue when it is a method of its first argument (the
// class it is registered in is the parameter's class or derives from it); such a method refuses a nil or
// destroyed object as member functions do. Read only when the object is missing.
constexpr int kMethodOfFirstArgument = 3;
template <class P> void RefuseMissingObject(lua_State* L, const P& object) {
    if (!object && lua_toboolean(L, lua_upvalueindex(kMethodOfFirstArgument))) {
        throw LuaException("attempt to call " + Upvalue(L, 2) + " on a nil or destroyed object");
    }
}

template <class F> struct Fn;
template <class R, class... A> struct Fn<R (*)(A...)> {
    using Class = void;
    static constexpr int arity = sizeof...(A);
    using Args = std::tuple<A...>;
    using First = std::tuple_element_t<0, std::tuple<A..., void>>;
    using Result = R;
    using P = Params<A...>;
    template <auto F> static int Run(lua_State* L) {
        return P::template Run<R>(
            L, 1,
            [L](auto&&... a) -> decltype(auto) {
                (void)L;
                if constexpr (!std::is_void_v<ObjectOf<First>>) {
                    RefuseMissingObject(L, std::get<0>(std::forward_as_tuple(a...)));
                }
                return F(std::forward<decltype(a)>(a)...);
            },
            std::index_sequence_for<A...>{});
    }
};
template <class R, class C, class... A> struct MemberFn {
    using Class = C;
    using Result = R;
    using P = Params<A...>;
    template <auto F> static int Run(lua_State* L) {
        C* self = LuaType<C*>::Check(L, 1);
        if (self == nullptr) {
            throw LuaException("attempt to call " + Upvalue(L, 2) + " on a nil or destroyed object");
        }
        return P::template Run<R>(
            L, 2,
            [self](auto&&... a) -> decltype(auto) { return (self->*F)(std::forward<decltype(a)>(a)...); },
            std::index_sequence_for<A...>{});
    }
};
template <class R, class C, class... A> struct Fn<R (C::*)(A...)> : MemberFn<R, C, A...> {};
template <class R, class C, class... A> struct Fn<R (C::*)(A...) const> : MemberFn<R, C, A...> {};

template <auto F> constexpr int SelfCount() {
    return std::is_void_v<typename Fn<decltype(F)>::Class> ? 0 : 1;
}

template <auto F> bool Matches(lua_State* L) {
    using T = Fn<decltype(F)>;
    int first = SelfCount<F>() + 1;
    if constexpr (SelfCount<F>() == 1) {
        if (lua_gettop(L) < 1 || !LuaType<typename T::Class*>::Test(L, 1)) {
            return false;
        }
    }
    return T::P::Matches(L, first);
}

template <class T> struct Member;
template <class T, class C> struct Member<T C::*> {
    using Class = C;
    using Type = T;
};

// The class of a free function's first parameter when it is an object.
template <class F> struct FirstObject { using Type = void; };
template <class R, class A0, class... A> struct FirstObject<R (*)(A0, A...)> { using Type = ObjectOf<A0>; };

template <class P> constexpr LuaSignatures::Call CallOf(bool method) {
    return {P::count - (P::hasVarArgs ? 1 : 0), method, P::hasVarArgs};
}
// `factory`: a static standing for a constructor, never a method of its first argument.
template <auto F> LuaSignatures::Call CallOf(bool factory = false) {
    LuaSignatures::Call call = CallOf<typename Fn<decltype(F)>::P>(SelfCount<F>() == 1);
    if constexpr (!std::is_void_v<typename FirstObject<decltype(F)>::Type>) {
        call.object = factory ? nullptr : &typeid(typename FirstObject<decltype(F)>::Type);
    }
    return call;
}

// Static functions of number and string parameters only (no outputs): the registrar puts a script stub in
// front of them that tests the count and the types in the VM, where the compiler turns the tests into guards,
// and calls the twin below, which reads each argument with one call. Anything else goes to the checked
// function.
template <class A> constexpr bool kNumberParam = std::is_arithmetic_v<A> && !std::is_same_v<A, bool>;
template <class A>
constexpr bool kStringParam = std::is_same_v<std::remove_cvref_t<A>, std::string_view> ||
                              std::is_same_v<std::remove_cvref_t<A>, std::string>;
template <class A> constexpr bool kTwinParam = kNumberParam<A> || (kStringParam<A> && !Arg<A>::isOut);
template <class F> struct TwinParamsOnly : std::false_type {};
template <class R, class... A>
struct TwinParamsOnly<R (*)(A...)> : std::bool_constant<(sizeof...(A) > 0) && (kTwinParam<A> && ...)> {};

// One letter a parameter, as LuaSignatures::ArgumentTwin has them.
template <class... A> struct TwinTypes {
    static constexpr char letters[] = {(kNumberParam<A> ? 'n' : 's')..., '\0'};
};
template <class F> struct TwinTypesOf;
template <class R, class... A> struct TwinTypesOf<R (*)(A...)> : TwinTypes<A...> {};

template <class A> std::remove_cvref_t<A> TwinArg(lua_State* L, int i) {
    if constexpr (kStringParam<A>) {
        size_t n = 0;
        const char* s = lua_tolstring(L, i, &n);
        return s != nullptr ? std::remove_cvref_t<A>(s, n) : std::remove_cvref_t<A>();
    } else if constexpr (std::is_integral_v<A>) {
        return NumberCast::ToInteger<A>(lua_tonumber(L, i));
    } else {
        return static_cast<A>(lua_tonumber(L, i));
    }
}
template <auto F, class R, class... A, size_t... I>
int CallTwin(lua_State* L, R (*)(A...), std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        F(TwinArg<A>(L, static_cast<int>(I) + 1)...);
        return 0;
    } else {
        PushResult<R>(L, F(TwinArg<A>(L, static_cast<int>(I) + 1)...));
        return 1;
    }
}

} // namespace LuaBindDetail

template <auto F> int LuaFunctionOf(lua_State* L);

// The unchecked twin of LuaFunctionOf<F> for a static function of numbers and strings.
template <auto F> int LuaArgumentsUnchecked(lua_State* L) {
    return LuaBindDetail::Guarded(L, [L] {
        return LuaBindDetail::CallTwin<F>(L, F,
                                          std::make_index_sequence<LuaBindDetail::Fn<decltype(F)>::arity>{});
    });
}
template <auto... Fs> int LuaOverloads(lua_State* L);
template <auto... Fs> int LuaFactories(lua_State* L);
template <class T, class... Ctors> int LuaNew(lua_State* L);

// The argument counts of each function the templates below make (LuaSignatures), entered before main.
template <auto F>
inline const bool kFunctionOfSignature = LuaSignatures::Add(&LuaFunctionOf<F>, {LuaBindDetail::CallOf<F>()});
template <auto F>
inline const bool kArgumentTwin = [] {
    if constexpr (LuaBindDetail::TwinParamsOnly<decltype(F)>::value) {
        return LuaSignatures::AddArgumentTwin(
            &LuaFunctionOf<F>, {&LuaArgumentsUnchecked<F>, LuaBindDetail::TwinTypesOf<decltype(F)>::letters});
    }
    return false;
}();
template <auto... Fs>
inline const bool kOverloadsSignature = LuaSignatures::Add(&LuaOverloads<Fs...>,
                                                           {LuaBindDetail::CallOf<Fs>()...});
template <auto... Fs>
inline const bool kFactoriesSignature = LuaSignatures::Add(&LuaFactories<Fs...>,
                                                           {LuaBindDetail::CallOf<Fs>(true)...});
template <class T, class... Ctors>
inline const bool kNewSignature = LuaSignatures::Add(&LuaNew<T, Ctors...>,
                                                     {LuaBindDetail::CallOf<typename Ctors::P>(false)...});

// One signature: the argument count is checked first (the object itself included).
template <auto F> int LuaFunctionOf(lua_State* L) {
    (void)kFunctionOfSignature<F>;
    (void)kArgumentTwin<F>;
    return LuaBindDetail::Guarded(L, [L] {
        using T = LuaBindDetail::Fn<decltype(F)>;
        if constexpr (!T::P::hasVarArgs) {
            int expected = T::P::count + LuaBindDetail::SelfCount<F>();
            if (lua_gettop(L) != expected) {
                throw LuaException(LuaBindDetail::Upvalue(L, 1) + ": expected " + std::to_string(expected) +
                                   " arguments, got " + std::to_string(lua_gettop(L)));
            }
        }
        return T::template Run<F>(L);
    });
}

// One signature whose trailing output parameters the script may leave out: it passes either a placeholder
// for each or none, and gets the outputs back as results either way.
template <auto F> int LuaFunctionOptionalOutputs(lua_State* L) {
    return LuaBindDetail::Guarded(L, [L] {
        using T = LuaBindDetail::Fn<decltype(F)>;
        static_assert(!T::P::hasVarArgs && T::P::trailingOuts > 0);
        const int full = T::P::count + LuaBindDetail::SelfCount<F>();
        const int shortForm = full - T::P::trailingOuts;
        if (lua_gettop(L) != full && lua_gettop(L) != shortForm) {
            throw LuaException(LuaBindDetail::Upvalue(L, 1) + ": expected " + std::to_string(shortForm) +
                               " or " + std::to_string(full) + " arguments, got " +
                               std::to_string(lua_gettop(L)));
        }
        return T::template Run<F>(L);
    });
}

namespace LuaBindDetail {

// Runs the first signature whose count and type tests pass; `failure` prefixes the error when none does.
template <auto... Fs> int FirstMatch(lua_State* L, const char* failure) {
    return Guarded(L, [L, failure] {
        int pushed = -1;
        (void)((pushed < 0 && Matches<Fs>(L) ? (pushed = Fn<decltype(Fs)>::template Run<Fs>(L), true)
                                             : false) ||
               ...);
        if (pushed < 0) {
            throw LuaException(failure + Upvalue(L, 1));
        }
        return pushed;
    });
}

} // namespace LuaBindDetail

// Several signatures, tried in declaration order by count and type tests.
template <auto... Fs> int LuaOverloads(lua_State* L) {
    (void)kOverloadsSignature<Fs...>;
    return LuaBindDetail::FirstMatch<Fs...>(L, "invalid arguments to method: ");
}

// Static functions standing for the constructors of an engine class ("New"), tried like overloads.
template <auto... Fs> int LuaFactories(lua_State* L) {
    (void)kFactoriesSignature<Fs...>;
    return LuaBindDetail::FirstMatch<Fs...>(L, "invalid arguments to ctor method: ");
}

// Constructor signatures of a plain class, for "New".
template <class... A> struct LuaCtor {
    using P = LuaBindDetail::Params<A...>;
    template <class T> static int Run(lua_State* L) {
        return P::template Run<std::shared_ptr<T>>(
            L, 1, [](auto&&... a) { return std::make_shared<T>(std::forward<decltype(a)>(a)...); },
            std::index_sequence_for<A...>{});
    }
};

template <class T, class... Ctors> int LuaNew(lua_State* L) {
    (void)kNewSignature<T, Ctors...>;
    return LuaBindDetail::Guarded(L, [L] {
        int pushed = -1;
        (void)((pushed < 0 && Ctors::P::Matches(L, 1) ? (pushed = Ctors::template Run<T>(L), true) : false) ||
               ...);
        if (pushed < 0) {
            throw LuaException("invalid arguments to ctor method: " + LuaBindDetail::Upvalue(L, 1));
        }
        return pushed;
    });
}

// Getter of a field (member data pointer), a getter function (member or static) or a static variable.
template <auto G> int LuaGetter(lua_State* L) {
    return LuaBindDetail::Guarded(L, [L] {
        using GT = decltype(G);
        if constexpr (std::is_member_object_pointer_v<GT>) {
            using C = typename LuaBindDetail::Member<GT>::Class;
            C* self = LuaBindDetail::AccessorSelf<C*>(L, 2);
            if (self == nullptr) {
                LuaBindDetail::ThrowNilObject(LuaBindDetail::KeyName(L));
            }
            LuaBindDetail::PushResult<decltype((self->*G))>(L, self->*G);
        } else if constexpr (std::is_member_function_pointer_v<GT>) {
            using C = typename LuaBindDetail::Fn<GT>::Class;
            using R = typename LuaBindDetail::Fn<GT>::Result;
            C* self = LuaBindDetail::AccessorSelf<C*>(L, 2);
            if (self == nullptr) {
                LuaBindDetail::ThrowNilObject(LuaBindDetail::KeyName(L));
            }
            LuaBindDetail::PushResult<R>(L, (self->*G)());
        } else if constexpr (std::is_pointer_v<GT> && std::is_function_v<std::remove_pointer_t<GT>>) {
            using T = LuaBindDetail::Fn<GT>;
            if constexpr (T::arity == 0) {
                LuaBindDetail::PushResult<typename T::Result>(L, G());
            } else {
                // A free function standing for an instance getter: the object comes first.
                auto self = LuaBindDetail::AccessorSelf<std::remove_cvref_t<typename T::First>>(L, 2);
                if (self == nullptr) {
                    LuaBindDetail::ThrowNilObject(LuaBindDetail::KeyName(L));
                }
                LuaBindDetail::PushResult<typename T::Result>(L, G(self));
            }
        } else {
            LuaBindDetail::PushResult<decltype((*G))>(L, *G);
        }
        return 1;
    });
}

// Setter of a field, a setter function (member, or static taking the value), or a static variable. The
// value is argument 2: a static setter gets the class table as argument 1.
template <auto S> int LuaSetter(lua_State* L) {
    return LuaBindDetail::Guarded(L, [L] {
        using ST = decltype(S);
        constexpr int v = LuaBindDetail::kSetterValue;
        if constexpr (std::is_member_object_pointer_v<ST>) {
            using M = LuaBindDetail::Member<ST>;
            typename M::Class* self = LuaBindDetail::AccessorSelf<typename M::Class*>(L, v + 1);
            if (self == nullptr) {
                LuaBindDetail::ThrowNilObject(LuaBindDetail::KeyName(L));
            }
            self->*S = LuaBindDetail::Arg<typename M::Type>::Get(L, v);
        } else if constexpr (std::is_member_function_pointer_v<ST>) {
            using T = LuaBindDetail::Fn<ST>;
            typename T::Class* self = LuaBindDetail::AccessorSelf<typename T::Class*>(L, v + 1);
            if (self == nullptr) {
                LuaBindDetail::ThrowNilObject(LuaBindDetail::KeyName(L));
            }
            T::P::template Run<void>(
                L, v, [self](auto&& x) { (self->*S)(std::forward<decltype(x)>(x)); },
                std::index_sequence<0>{});
        } else if constexpr (std::is_pointer_v<ST> && std::is_function_v<std::remove_pointer_t<ST>>) {
            using T = LuaBindDetail::Fn<ST>;
            if constexpr (T::arity == 1) {
                T::P::template Run<void>(
                    L, v, [](auto&& x) { S(std::forward<decltype(x)>(x)); }, std::index_sequence<0>{});
            } else {
                // A free function standing for an instance setter: (object, value).
                using Self = std::remove_cvref_t<typename T::First>;
                Self self = LuaBindDetail::AccessorSelf<Self>(L, v + 1);
                if (self == nullptr) {
                    LuaBindDetail::ThrowNilObject(LuaBindDetail::KeyName(L));
                }
                using V = std::tuple_element_t<1, typename T::Args>;
                auto value = LuaBindDetail::Arg<V>::Get(L, v);
                S(self, LuaBindDetail::Arg<V>::Pass(value));
            }
        } else {
            using V = std::remove_cvref_t<decltype(*S)>;
            *S = LuaBindDetail::Arg<V>::Get(L, v);
        }
        return 0;
    });
}

} // namespace Engine
