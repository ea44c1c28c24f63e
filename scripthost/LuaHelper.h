#pragma once

#include "engine/script/LuaFunction.h"
#include "engine/script/LuaValue.h"

#include <string>

namespace LuaEngine {

// Static script helpers around script functions.
class LuaHelper {
public:
    // Calls `func` with `data` as a byte string when it is a script function.
    static void OnCallLuaFunc(const std::string& data, const Engine::LuaValue& func);
};

} // namespace LuaEngine
