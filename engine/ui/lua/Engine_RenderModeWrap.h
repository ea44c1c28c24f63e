#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.RenderMode.
class Engine_RenderModeWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
