#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.Dropdown.
class Engine_UI_DropdownWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
