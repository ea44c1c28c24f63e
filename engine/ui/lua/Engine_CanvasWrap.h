#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Canvas.
class Engine_CanvasWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
