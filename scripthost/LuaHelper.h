#pragma once

#include "engine/script/LuaFunction.h"
#include "engine/script/LuaValue.h"

#include <string>
#include <string_view>

namespace LuaEngine {

// Static script helpers around script functions.
class LuaHelper {
public:
    // Calls `func` with `data` as a byte string when it is a script function.
    static void OnCallLuaFunc(const std::string& data, const Engine::LuaValue& func);
    // Pushes the registered class, enumeration or static library of that full name ("Quern.UI.UIModule"),
    // or nil; true when found.
    static bool PushType(lua_State* L, std::string_view classname);
};

} // namespace LuaEngine
