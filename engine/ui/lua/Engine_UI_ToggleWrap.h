#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.Toggle.
class Engine_UI_ToggleWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
