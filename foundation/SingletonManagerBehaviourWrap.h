#pragma once

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "foundation/SingletonManagerBehaviour.h"

#include <string_view>

namespace BrixFramework {

// The script surface of one instantiation of the singleton base, under its generic name
// ("SingletonManagerBehaviour_BrixFramework_AOI"): the read-only `Instance`.
template <class T> void RegisterSingletonManagerBehaviour(Engine::LuaRegistrar& r, std::string_view name) {
    using B = SingletonManagerBehaviour<T>;
    r.BeginClass<B, Engine::Behaviour>(name);
    r.Var("Instance", &Engine::LuaGetter<&B::Instance>, nullptr);
    r.EndClass();
}

} // namespace BrixFramework
