#pragma once

#include "engine/script/LuaClassInfo.h"

#include <lua.hpp>
#include <string_view>

namespace Engine {

// Told of every module, class and member a LuaRegistrar enters into its state, in registration order: a
// listing of the script surface (the script reference is made from it).
class LuaRegistryObserver {
public:
    enum class MemberKind { Function, Property, Event };

    virtual ~LuaRegistryObserver() = default;
    virtual void BeginModule(std::string_view name) = 0;
    virtual void EndModule() = 0;
    // `base` is null for a class without a script-side base.
    virtual void BeginClass(const LuaClassInfo& info, const LuaClassInfo* base) = 0;
    virtual void EndClass() = 0;
    // `fn` is the function of a function member, or the getter of a property or event; `writable` tells
    // whether a property has a setter.
    virtual void Member(std::string_view name, MemberKind kind, lua_CFunction fn, bool writable) = 0;
    virtual void EnumValue(std::string_view name, int value) = 0;
    // A function stored in the module table itself (a delegate constructor).
    virtual void ModuleFunction(std::string_view name, lua_CFunction fn) = 0;
};

} // namespace Engine
