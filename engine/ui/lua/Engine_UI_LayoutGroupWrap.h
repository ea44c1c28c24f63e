#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.LayoutGroup.
class Engine_UI_LayoutGroupWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
