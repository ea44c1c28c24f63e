#pragma once

#include "engine/script/LuaBind.h"
#include "engine/script/LuaStack.h"
#include "foundation/loaders/LoaderBase.h"

namespace Engine {
class LuaRegistrar;
}

// Script surface of its class; registered by LuaBinder.
class Quern_LoaderBaseWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};

namespace Engine {

// The loader a completion callback receives pushes as the shared object scripts already hold.
template <> struct LuaType<Quern::LoaderBase> {
    static void Push(lua_State* L, Quern::LoaderBase& loader) {
        LuaPushPlain<Quern::LoaderBase>(L, loader.weak_from_this().lock());
    }
};

namespace LuaBindDetail {

// A loader passed by reference (the callback's argument, when a script calls a delegate) is the loader the
// script holds, not an output parameter.
template <> struct Arg<Quern::LoaderBase&> {
    using Raw = Quern::LoaderBase;
    using Stored = std::shared_ptr<Quern::LoaderBase>;
    static constexpr bool isObjectRef = false;
    static constexpr bool isOut = false;
    static constexpr bool isVarArgs = false;

    static bool Test(lua_State* L, int i) { return !lua_isnil(L, i) && LuaTestPlain<Raw>(L, i); }
    static Stored Get(lua_State* L, int i) {
        Stored loader = LuaType<Stored>::Check(L, i);
        if (!loader) {
            LuaObjectTranslator::ThrowType(L, i, LuaObjectTranslator::ClassOf(L, typeid(Raw)).name);
        }
        return loader;
    }
    static Raw& Pass(Stored& s) { return *s; }
};

} // namespace LuaBindDetail

} // namespace Engine
