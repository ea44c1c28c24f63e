#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.Navigation and its Mode enumeration.
class Engine_UI_NavigationWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
