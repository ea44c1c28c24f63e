#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.Scrollbar.
class Engine_UI_ScrollbarWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
