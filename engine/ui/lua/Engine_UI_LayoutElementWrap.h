#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.LayoutElement.
class Engine_UI_LayoutElementWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
