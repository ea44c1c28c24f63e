#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.CanvasScaler.
class Engine_UI_CanvasScalerWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
