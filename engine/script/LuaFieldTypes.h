#pragma once

#include <lua.hpp>
#include <typeinfo>

namespace Engine {

// The script accessors of component field values by C++ type: what LuaRegistrar::Field binds a field of
// that type with. Filled before main by the templates themselves (LuaField.h): the run time's own value
// types, and each registered class (as a reference) and enumeration.
class LuaFieldTypes {
public:
    struct Accessors {
        lua_CFunction get = nullptr;
        lua_CFunction set = nullptr;
    };

    static bool Add(const std::type_info& type, Accessors accessors);
    // The accessors of fields of `type`, or null when scripts have no form for it.
    static const Accessors* Find(const std::type_info& type);
};

} // namespace Engine
