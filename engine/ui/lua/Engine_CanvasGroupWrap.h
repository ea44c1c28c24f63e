#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.CanvasGroup.
class Engine_CanvasGroupWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
