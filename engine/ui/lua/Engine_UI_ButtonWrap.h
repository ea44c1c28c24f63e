#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.Button.
class Engine_UI_ButtonWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
