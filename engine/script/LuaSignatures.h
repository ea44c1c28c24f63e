#pragma once

#include <lua.hpp>
#include <typeinfo>
#include <vector>

namespace Engine {

// The argument counts of the bound script functions the binding templates make, by function: what a
// reference of the script surface shows. Filled before main by the templates themselves.
class LuaSignatures {
public:
    // One signature of a function.
    struct Call {
        int arguments = 0;    // script arguments, the object itself not counted
        bool method = false;  // called on an object (obj:Name(...))
        bool atLeast = false; // the last parameter takes any number of trailing arguments
        // The class a free function's first parameter points to (a pointer or shared pointer), else null:
        // registered in that class (or one derived from it) the function is a method of its first argument.
        const std::type_info* object = nullptr;
    };

    static bool Add(lua_CFunction fn, std::vector<Call> calls);
    // The signatures of `fn`, in the order they are tried; null for a function written by hand.
    static const std::vector<Call>* Find(lua_CFunction fn);

    // The twin of a static function whose parameters are all numbers or strings: it reads its arguments
    // without testing them, for a caller that has tested them already. `types` holds one letter a
    // parameter: 'n' for a number, 's' for a string.
    struct ArgumentTwin {
        lua_CFunction unchecked = nullptr;
        const char* types = "";
    };
    static bool AddArgumentTwin(lua_CFunction checked, ArgumentTwin twin);
    static const ArgumentTwin* FindArgumentTwin(lua_CFunction checked);
};

} // namespace Engine
