#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Screen.
class Engine_ScreenWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
