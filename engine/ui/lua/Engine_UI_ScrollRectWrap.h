#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.ScrollRect.
class Engine_UI_ScrollRectWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
