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

    // The twin of a static function whose parameters are all numbers: it reads its `count` arguments as
    // numbers without testing them, for a caller that has tested them already.
    struct NumberTwin {
        lua_CFunction unchecked = nullptr;
        int count = 0;
    };
    static bool AddNumberTwin(lua_CFunction checked, NumberTwin twin);
    static const NumberTwin* FindNumberTwin(lua_CFunction checked);
};

} // namespace Engine
