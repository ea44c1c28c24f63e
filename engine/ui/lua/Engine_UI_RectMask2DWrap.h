#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.RectMask2D.
class Engine_UI_RectMask2DWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
