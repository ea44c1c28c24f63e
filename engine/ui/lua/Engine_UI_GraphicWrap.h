#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.Graphic.
class Engine_UI_GraphicWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
