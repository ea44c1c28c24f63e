#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.GraphicRaycaster.
class Engine_UI_GraphicRaycasterWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
