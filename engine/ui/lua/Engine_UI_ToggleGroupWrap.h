#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.ToggleGroup.
class Engine_UI_ToggleGroupWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
